-- Server objects of the stand-in: the application role behind its password, the session's
-- language settings and current company, company permissions, the traceability code, the
-- session-private staging table, DUAL and the server clock.
--
-- The role: login users are members of norva_user, but membership alone reads nothing. Every
-- ERP table carries a row-level policy that raises an error unless the session holds the role
-- token, and only norva.set_role_norva_user, given the right password, puts the token in the
-- session (then it runs SET ROLE norva_user, so current_user names the role and the login user
-- is session_user).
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

CREATE TABLE norva_seg.papel (
    token text NOT NULL,
    hash_senha text NOT NULL
);

CREATE FUNCTION norva_seg.definir_senha_papel(senha text) RETURNS void
LANGUAGE sql AS $$
    DELETE FROM norva_seg.papel;
    INSERT INTO norva_seg.papel (token, hash_senha)
    VALUES (encode(norva_seg.gen_random_bytes(24), 'hex'),
            norva_seg.crypt(senha, norva_seg.gen_salt('bf', 8)));
$$;

CREATE FUNCTION norva.exigir_papel() RETURNS boolean
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM norva_seg.papel
                   WHERE token = current_setting('norva.papel', true)) THEN
        RAISE EXCEPTION 'ORA-01031: privilégios insuficientes (papel NORVA_USER não habilitado)'
            USING ERRCODE = '42501';
    END IF;
    RETURN true;
END
$$;

CREATE TABLE norva.clausula_in_dados (
    sessao integer NOT NULL DEFAULT pg_backend_pid(),
    chave numeric,
    numero numeric
);
CREATE INDEX clausula_in_dados_chave ON norva.clausula_in_dados (sessao, chave, numero);

CREATE FUNCTION norva.ativar_papel(senha text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    p record;
BEGIN
    SELECT token, hash_senha INTO p FROM norva_seg.papel;
    IF senha IS NULL OR p.hash_senha IS NULL
       OR norva_seg.crypt(senha, p.hash_senha) <> p.hash_senha THEN
        RAISE EXCEPTION 'ORA-01979: senha ausente ou inválida para a função NORVA_USER'
            USING ERRCODE = '28P01';
    END IF;
    -- Rows left behind by ended sessions (their process ids may come back) go first.
    DELETE FROM norva.clausula_in_dados
    WHERE sessao = pg_backend_pid()
       OR sessao NOT IN (SELECT pid FROM pg_stat_activity WHERE pid IS NOT NULL);
    PERFORM set_config('norva.papel', p.token, false);
END
$$;

CREATE FUNCTION norva.set_role_norva_user(senha text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM norva.ativar_papel(senha);
    PERFORM set_config('role', 'norva_user', false);
END
$$;

CREATE FUNCTION norva.set_nls_parameters() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM set_config('norva.nls_numeric_characters', ',.', false);
    PERFORM set_config('norva.nls_date_format', 'DD/MM/YYYY', false);
END
$$;

CREATE FUNCTION norva.set_empresa(codigo numeric) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    IF codigo IS NULL OR codigo < 0 THEN
        RAISE EXCEPTION 'ORA-20001: empresa inválida: %', coalesce(codigo::text, 'nula')
            USING ERRCODE = '22023';
    END IF;
    PERFORM set_config('norva.empresa', codigo::text, false);
END
$$;

CREATE FUNCTION norva.get_empresa() RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT nullif(current_setting('norva.empresa', true), '')::numeric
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

CREATE VIEW norva.clausula_in WITH (security_invoker = true) AS
    SELECT chave, numero FROM norva.clausula_in_dados WHERE sessao = pg_backend_pid();

-- Seconds added to the host clock by SYSDATE; tests move the server clock with it.
CREATE TABLE norva.relogio (
    deslocamento_segundos numeric(12) NOT NULL
);
INSERT INTO norva.relogio (deslocamento_segundos) VALUES (0);

CREATE FUNCTION norva.sysdate() RETURNS timestamp(0)
LANGUAGE sql STABLE AS $$
    SELECT date_trunc('second', statement_timestamp()::timestamp
                      + make_interval(secs => (SELECT deslocamento_segundos FROM norva.relogio)))
$$;

CREATE FUNCTION norva.usuario() RETURNS varchar
LANGUAGE sql STABLE AS $$
    SELECT upper(session_user::text)::varchar
$$;

CREATE VIEW public.dual AS SELECT 'X'::varchar(1) AS dummy;

-- Creates a login user for the module (called by the tools and the tests with bound values).
CREATE FUNCTION norva_seg.criar_usuario(nome text, senha text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    EXECUTE format('CREATE ROLE %I LOGIN PASSWORD %L', nome, senha);
    EXECUTE format('GRANT norva_user TO %I', nome);
END
$$;

GRANT USAGE ON SCHEMA norva, norva_fis, norva_pcp, norva_pec, norva_ven TO PUBLIC;
GRANT SELECT ON norva.relogio, public.dual TO PUBLIC;
GRANT SELECT, INSERT, UPDATE, DELETE ON norva.clausula_in, norva.clausula_in_dados TO norva_user;
ALTER TABLE norva.clausula_in_dados ENABLE ROW LEVEL SECURITY;
CREATE POLICY papel ON norva.clausula_in_dados
    USING ((SELECT norva.exigir_papel()) AND sessao = pg_backend_pid())
    WITH CHECK ((SELECT norva.exigir_papel()) AND sessao = pg_backend_pid());

DO $$
DECLARE
    t record;
BEGIN
    FOR t IN SELECT schemaname, tablename FROM pg_tables
             WHERE schemaname IN ('norva_fis', 'norva_pcp', 'norva_pec', 'norva_ven') LOOP
        EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON %I.%I TO norva_user',
                       t.schemaname, t.tablename);
        EXECUTE format('ALTER TABLE %I.%I ENABLE ROW LEVEL SECURITY', t.schemaname, t.tablename);
        EXECUTE format('CREATE POLICY papel ON %I.%I USING ((SELECT norva.exigir_papel()))',
                       t.schemaname, t.tablename);
    END LOOP;
END
$$;
