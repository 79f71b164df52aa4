-- Server objects of the stand-in: the application role behind its password, the session's
-- language settings and current company, company permissions, the traceability code, the
-- session-private staging table, DUAL and the server clock.
--
-- The role: only norva_user may read the ERP tables, and login users are not its members.
-- norva.set_role_norva_user checks the password, then, inside its one transaction, makes the
-- session user a member, runs SET ROLE norva_user and takes the membership back. The session
-- keeps the role (current_user names it; the login user stays session_user), and no other
-- session ever sees the membership.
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
    hash_senha text NOT NULL
);

CREATE FUNCTION norva_seg.definir_senha_papel(senha text) RETURNS void
LANGUAGE sql AS $$
    DELETE FROM norva_seg.papel;
    INSERT INTO norva_seg.papel (hash_senha)
    VALUES (norva_seg.crypt(senha, norva_seg.gen_salt('bf', 8)));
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
    hash text;
BEGIN
    SELECT hash_senha INTO hash FROM norva_seg.papel;
    IF senha IS NULL OR hash IS NULL OR norva_seg.crypt(senha, hash) <> hash THEN
        RAISE EXCEPTION 'ORA-01979: senha ausente ou inválida para a função NORVA_USER'
            USING ERRCODE = '28P01';
    END IF;
    -- Rows left behind by ended sessions (their process ids may come back) go first.
    DELETE FROM norva.clausula_in_dados
    WHERE sessao = pg_backend_pid()
       OR sessao NOT IN (SELECT pid FROM pg_stat_activity WHERE pid IS NOT NULL);
    EXECUTE format('GRANT norva_user TO %I', session_user);
END
$$;

CREATE FUNCTION norva.encerrar_concessao() RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    EXECUTE format('REVOKE norva_user FROM %I', session_user);
END
$$;

CREATE FUNCTION norva.set_role_norva_user(senha text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM norva.ativar_papel(senha);
    PERFORM set_config('role', 'norva_user', false);
    PERFORM norva.encerrar_concessao();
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

-- Each session sees and changes only its own rows; the table itself is closed to everyone.
CREATE VIEW norva.clausula_in AS
    SELECT chave, numero FROM norva.clausula_in_dados WHERE sessao = pg_backend_pid()
    WITH CHECK OPTION;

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
END
$$;

GRANT USAGE ON SCHEMA norva, norva_fis, norva_pcp, norva_pec, norva_ven TO PUBLIC;
GRANT SELECT ON norva.relogio, public.dual TO PUBLIC;
GRANT SELECT, INSERT, UPDATE, DELETE ON norva.clausula_in TO norva_user;

DO $$
DECLARE
    t record;
BEGIN
    FOR t IN SELECT schemaname, tablename FROM pg_tables
             WHERE schemaname IN ('norva_fis', 'norva_pcp', 'norva_pec', 'norva_ven') LOOP
        EXECUTE format('REVOKE ALL ON %I.%I FROM PUBLIC', t.schemaname, t.tablename);
        EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON %I.%I TO norva_user',
                       t.schemaname, t.tablename);
    END LOOP;
END
$$;
