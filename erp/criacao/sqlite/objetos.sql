-- The server's own tables: database users, the application role, company permissions, the clock
-- offset and DUAL. The connection runtime never lets a session read the two credential tables.
CREATE TABLE usuario_banco (
    nome varchar(128) PRIMARY KEY,
    hash_senha varchar(255) NOT NULL
);

CREATE TABLE papel_banco (
    nome varchar(128) PRIMARY KEY,
    hash_senha varchar(255) NOT NULL
);

CREATE TABLE permissao_empresa_usuario (
    usuario varchar(128) NOT NULL,
    codigo_empresa numeric(4) NOT NULL,
    PRIMARY KEY (usuario, codigo_empresa)
);

-- Seconds added to the host clock by SYSDATE; tests move the server clock with it.
CREATE TABLE relogio (
    deslocamento_segundos numeric(12) NOT NULL
);
INSERT INTO relogio (deslocamento_segundos) VALUES (0);

CREATE TABLE dual (
    dummy varchar(1)
);
INSERT INTO dual (dummy) VALUES ('X');
