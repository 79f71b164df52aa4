INSERT INTO permissao_empresa_usuario (usuario, codigo_empresa) VALUES (:usuario, :codigo_empresa)
