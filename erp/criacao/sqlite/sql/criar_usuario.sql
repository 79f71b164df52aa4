INSERT INTO usuario_banco (nome, hash_senha) VALUES (:nome, :hash)
