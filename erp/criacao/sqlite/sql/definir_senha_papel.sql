INSERT INTO papel_banco (nome, hash_senha) VALUES ('NORVA_USER', :hash)
