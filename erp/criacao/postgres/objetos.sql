-- Server objects of the stand-in: the application role behind its password, the session's
-- language settings and current company, company permissions, the traceability code, the
-- search_path the module's statements run under, DUAL and the server clock.
--
-- The role: only norva_user may read the ERP tables. Login users are its members without
-- inheriting its rights (NOINHERIT), so they read nothing until the role is set; and row policies
-- show the role's rows only to a transaction that answered the server's challenge with the role
-- password. Nothing of it is written at session start, so it works on a hot standby, and
-- everything lives in one transaction, so it works behind a transaction pooler:
--   1. norva.desafio() hands out a nonce naming this server process and this transaction, with
--      the server's MAC of it and the salt of the role password's key;
--   2. the client answers HMAC-SHA256(key, desafio), key = HMAC-SHA256(password, salt);
--   3. norva.iniciar_unidade(desafio, resposta, empresa) checks the answer, leaves in the
--      transaction a ticket bound to its process, its start and its session user, and sets the
--      role, the language settings, the current company and the search_path, all LOCAL.
-- A log line shows a nonce and an answer that no other transaction can use again.
-- A wrong password is answered false, not raised.
CREATE SCHEMA norva_seg;
REVOKE ALL ON SCHEMA norva_seg FROM PUBLIC;
CREATE EXTENSION IF NOT EXISTS pgcrypto SCHEMA norva_seg;

DO $$
BEGIN
    CREATE ROLE norva_user NOLOGIN;
EXCEPTION
    WHEN duplicate_object OR unique_violation THEN
        NULL;
END
$$;

-- Drawn once when the database is made; replicas get it with the data.
CREATE TABLE norva_seg.segredo (
    valor bytea NOT NULL
);
INSERT INTO norva_seg.segredo (valor) VALUES (norva_seg.gen_random_bytes(32));

-- The key the role password gives with this salt, which only the challenge's answer proves.
CREATE TABLE norva_seg.papel (
    sal text NOT NULL,
    chave bytea NOT NULL
);

CREATE FUNCTION norva_seg.definir_senha_papel(senha text) RETURNS void
LANGUAGE sql AS $$
    DELETE FROM norva_seg.papel;
    INSERT INTO norva_seg.papel (sal, chave)
    SELECT sal, norva_seg.hmac(convert_to(sal, 'UTF8'), convert_to(senha, 'UTF8'), 'sha256')
    FROM (SELECT encode(norva_seg.gen_random_bytes(16), 'hex') AS sal) novo;
$$;

-- This server process and the start of its transaction: what a nonce and a ticket are bound to.
CREATE FUNCTION norva_seg.marca_transacao() RETURNS text
LANGUAGE sql STABLE PARALLEL RESTRICTED SET search_path = pg_catalog, pg_temp AS $$
    SELECT pg_backend_pid()::text || ':'
           || (extract(epoch FROM transaction_timestamp()) * 1000000)::bigint::text
$$;

CREATE FUNCTION norva_seg.mac(texto text) RETURNS text
LANGUAGE sql STABLE PARALLEL RESTRICTED SET search_path = pg_catalog, pg_temp AS $$
    SELECT encode(norva_seg.hmac(convert_to(texto, 'UTF8'),
                                 (SELECT valor FROM norva_seg.segredo), 'sha256'), 'hex')
$$;

CREATE FUNCTION norva.desafio(OUT desafio text, OUT sal text)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    nonce text := norva_seg.marca_transacao() || ':'
                  || encode(norva_seg.gen_random_bytes(16), 'hex');
BEGIN
    desafio := nonce || ':' || norva_seg.mac(nonce);
    SELECT p.sal INTO sal FROM norva_seg.papel p;
END
$$;

-- True, with the ticket left in the transaction, when `resposta` answers `desafio` and the
-- challenge was handed out in this very transaction; false otherwise.
CREATE FUNCTION norva.ativar_papel(desafio text, resposta text) RETURNS boolean
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    partes text[] := string_to_array(desafio, ':');
    chave bytea;
BEGIN
    SELECT p.chave INTO chave FROM norva_seg.papel p;
    IF chave IS NULL OR resposta IS NULL OR cardinality(partes) IS DISTINCT FROM 4
       OR partes[1] || ':' || partes[2] <> norva_seg.marca_transacao()
       OR partes[4] <> norva_seg.mac(partes[1] || ':' || partes[2] || ':' || partes[3])
       OR lower(resposta) <> encode(norva_seg.hmac(convert_to(desafio, 'UTF8'), chave, 'sha256'),
                                    'hex') THEN
        RETURN false;
    END IF;
    PERFORM set_config('norva.bilhete',
                       norva_seg.mac(norva_seg.marca_transacao() || ':' || session_user), true);
    RETURN true;
END
$$;

-- The row policies' test: evaluated once per statement (an InitPlan in the policies).
CREATE FUNCTION norva.bilhete_valido() RETURNS boolean
LANGUAGE sql STABLE PARALLEL RESTRICTED SECURITY DEFINER
SET search_path = pg_catalog, pg_temp AS $$
    SELECT coalesce(current_setting('norva.bilhete', true)
                    = norva_seg.mac(norva_seg.marca_transacao() || ':' || session_user), false)
$$;

CREATE FUNCTION norva.set_nls_parameters(so_transacao boolean DEFAULT false) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM pg_catalog.set_config('norva.nls_numeric_characters', ',.', so_transacao);
    PERFORM pg_catalog.set_config('norva.nls_date_format', 'DD/MM/YYYY', so_transacao);
END
$$;

CREATE FUNCTION norva.set_empresa(codigo numeric, so_transacao boolean DEFAULT false)
RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    IF codigo IS NULL OR codigo < 0 THEN
        RAISE EXCEPTION 'ORA-20001: empresa inválida: %', coalesce(codigo::text, 'nula')
            USING ERRCODE = '22023';
    END IF;
    PERFORM pg_catalog.set_config('norva.empresa', codigo::text, so_transacao);
END
$$;

CREATE FUNCTION norva.get_empresa() RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT nullif(current_setting('norva.empresa', true), '')::numeric
$$;

-- The only schemas the module's statements look names up in: the catalog first, as PostgreSQL
-- does by itself, then the module's own, and the session's temporary schema last and explicit,
-- for it is searched first for tables, views and types when left out. No schema a login user may
-- create in (public, the temporary one before the module's) holds a name the statements use; the
-- temporary schema is never searched for functions and operators.
CREATE FUNCTION norva.caminho_de_busca() RETURNS text
LANGUAGE sql IMMUTABLE AS $$
    SELECT 'pg_catalog, norva_compat, norva, norva_pcp, pg_temp'::text
$$;

-- The start of every transaction of the module: true when the answer is right, and then the
-- role, the language settings, the company and the search_path are set until the transaction
-- ends. Not a security definer, which may not set the role; everything is qualified.
CREATE FUNCTION norva.iniciar_unidade(desafio text, resposta text, empresa numeric)
RETURNS boolean
LANGUAGE plpgsql AS $$
BEGIN
    IF NOT norva.ativar_papel(desafio, resposta) THEN
        RETURN false;
    END IF;
    PERFORM pg_catalog.set_config('role', 'norva_user', true);
    PERFORM pg_catalog.set_config('search_path', norva.caminho_de_busca(), true);
    PERFORM norva.set_nls_parameters(true);
    PERFORM norva.set_empresa(empresa, true);
    RETURN true;
END
$$;

CREATE TABLE norva.permissao_empresa_usuario (
    usuario varchar(128) NOT NULL,
    codigo_empresa numeric(4) NOT NULL,
    PRIMARY KEY (usuario, codigo_empresa)
);

CREATE FUNCTION norva.permissao_empresa(codigo numeric) RETURNS numeric
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
    SELECT CASE WHEN EXISTS (SELECT 1 FROM norva.permissao_empresa_usuario
                             WHERE usuario = upper(session_user::text)
                               AND codigo_empresa = codigo)
                THEN 1 ELSE 0 END::numeric
$$;

-- The traceability code: the SIF number in four digits, the company in three, the slaughter day
-- as DDMMYY, joined by "-" (SIF 1234, company 12, 13 December 2026: 1234-012-131226).
CREATE FUNCTION norva_pcp.formata_cod_rastreabilidade(empresa numeric, sif numeric, data date)
RETURNS varchar
LANGUAGE sql IMMUTABLE AS $$
    SELECT lpad(trunc(sif)::text, 4, '0') || '-' || lpad(trunc(empresa)::text, 3, '0') || '-'
           || pg_catalog.to_char(data, 'DDMMYY')
$$;

-- Seconds added to the host clock by SYSDATE; tests move the server clock with it.
CREATE TABLE norva.relogio (
    deslocamento_segundos numeric(12) NOT NULL
);
INSERT INTO norva.relogio (deslocamento_segundos) VALUES (0);

-- The server's own wall clock: the time zone of the server's configuration (log_timezone, which
-- no session, role or database setting can change), never the session's TimeZone.
CREATE FUNCTION norva.sysdate() RETURNS timestamp(0)
LANGUAGE sql STABLE AS $$
    SELECT date_trunc('second',
                      (statement_timestamp() AT TIME ZONE current_setting('log_timezone'))
                      + make_interval(secs => (SELECT deslocamento_segundos FROM norva.relogio)))
$$;

CREATE FUNCTION norva.usuario() RETURNS varchar
LANGUAGE sql STABLE AS $$
    SELECT upper(session_user::text)::varchar
$$;

CREATE VIEW norva_compat.dual AS SELECT 'X'::varchar(1) AS dummy;

-- Creates a login user for the module (called by the tools and the tests with bound values).
-- `verificador` is the SCRAM verifier the client computed: the password itself never reaches
-- the server, whose log may show a failing statement.
CREATE FUNCTION norva_seg.criar_usuario(nome text, verificador text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    IF verificador NOT LIKE 'SCRAM-SHA-256$%' THEN
        RAISE EXCEPTION 'criar_usuario pede o verificador SCRAM da senha, não a senha'
            USING ERRCODE = '22023';
    END IF;
    -- A member of the role that gets its rights only by setting it (and answering the challenge).
    EXECUTE format('CREATE ROLE %I LOGIN NOINHERIT PASSWORD %L', nome, verificador);
    EXECUTE format('GRANT norva_user TO %I', nome);
END
$$;

GRANT USAGE ON SCHEMA norva, norva_compat, norva_fis, norva_pcp, norva_pec, norva_ven TO PUBLIC;
GRANT SELECT ON norva.relogio, norva_compat.dual TO PUBLIC;

DO $$
DECLARE
    t record;
BEGIN
    FOR t IN SELECT schemaname, tablename FROM pg_tables
             WHERE schemaname IN ('norva_fis', 'norva_pcp', 'norva_pec', 'norva_ven') LOOP
        EXECUTE format('REVOKE ALL ON %I.%I FROM PUBLIC', t.schemaname, t.tablename);
        EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON %I.%I TO norva_user',
                       t.schemaname, t.tablename);
        EXECUTE format('ALTER TABLE %I.%I ENABLE ROW LEVEL SECURITY', t.schemaname, t.tablename);
        -- In a sub-select, the test runs once per statement, not once per row.
        EXECUTE format('CREATE POLICY bilhete ON %I.%I TO norva_user '
                       'USING ((SELECT norva.bilhete_valido()))', t.schemaname, t.tablename);
    END LOOP;
END
$$;

-- Behind a row policy the planner uses an index only for a comparison marked leakproof, and
-- numeric equality is not: every lookup by the ERP's numeric keys would read its whole table
-- (R213 took seconds at the smallest demo scale). Numeric equality tells nothing but its answer
-- and raises no error, so it is marked so in this database. Only a superuser may mark it; for
-- any other administrator README says what a superuser runs.
DO $$
BEGIN
    IF (SELECT rolsuper FROM pg_catalog.pg_roles WHERE rolname = current_user) THEN
        ALTER FUNCTION pg_catalog.numeric_eq(numeric, numeric) LEAKPROOF;
    END IF;
END
$$;

-- Clusters made before PostgreSQL 15 (and those upgraded or restored from them) let every role
-- create in public. The module looks nothing up there, but nothing in the ERP database should
-- rest on that: the right is taken back where this administrator may.
DO $$
BEGIN
    IF pg_catalog.has_schema_privilege('public', 'public', 'CREATE') THEN
        REVOKE CREATE ON SCHEMA public FROM PUBLIC;
    END IF;
END
$$;
