INSERT INTO norva.permissao_empresa_usuario (usuario, codigo_empresa) VALUES (:usuario, :codigo_empresa)
