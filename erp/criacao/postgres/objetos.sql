-- Server objects of the stand-in: the application role behind its password, the session's
-- language settings and current company, company permissions, the traceability code, the
-- session-private staging table, DUAL and the server clock.
--
-- The role: only norva_user may read the ERP tables, and login users are not its members.
-- norva.set_role_norva_user checks the password, then, inside its one transaction, makes the
-- session user a member, runs SET ROLE norva_user and takes the membership back. The session
-- keeps the role (current_user names it; the login user stays session_user), and no other
-- session ever sees the membership: a deferred trigger takes back every membership granted in a
-- transaction when it commits, whatever the caller ran in between, and a rollback undoes it.
-- A wrong password is answered false, not raised: a failing statement's text, which would carry
-- the password, goes to the server's log.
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

-- Memberships granted by norva.ativar_papel in the open transaction.
CREATE TABLE norva_seg.concessao (
    usuario name NOT NULL
);

CREATE FUNCTION norva_seg.membro_do_papel(usuario name) RETURNS boolean
LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp AS $$
    SELECT EXISTS (SELECT 1 FROM pg_auth_members m
                   JOIN pg_roles papel ON papel.oid = m.roleid
                   JOIN pg_roles membro ON membro.oid = m.member
                   WHERE papel.rolname = 'norva_user' AND membro.rolname = usuario)
$$;

CREATE FUNCTION norva_seg.revogar_concessao() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    IF norva_seg.membro_do_papel(NEW.usuario) THEN
        EXECUTE format('REVOKE norva_user FROM %I', NEW.usuario);
    END IF;
    DELETE FROM norva_seg.concessao WHERE usuario = NEW.usuario;
    RETURN NULL;
END
$$;

CREATE CONSTRAINT TRIGGER revogar_no_commit AFTER INSERT ON norva_seg.concessao
    DEFERRABLE INITIALLY DEFERRED
    FOR EACH ROW EXECUTE FUNCTION norva_seg.revogar_concessao();

CREATE FUNCTION norva.ativar_papel(senha text) RETURNS boolean
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    hash text;
BEGIN
    SELECT hash_senha INTO hash FROM norva_seg.papel;
    IF senha IS NULL OR hash IS NULL OR norva_seg.crypt(senha, hash) <> hash THEN
        RETURN false;
    END IF;
    -- Rows left behind by ended sessions (their process ids may come back) go first.
    DELETE FROM norva.clausula_in_dados
    WHERE sessao = pg_backend_pid()
       OR sessao NOT IN (SELECT pid FROM pg_stat_activity WHERE pid IS NOT NULL);
    -- A user who is a member already (by an administrator's grant) keeps it.
    IF NOT norva_seg.membro_do_papel(session_user) THEN
        EXECUTE format('GRANT norva_user TO %I', session_user);
        INSERT INTO norva_seg.concessao (usuario) VALUES (session_user);
    END IF;
    RETURN true;
END
$$;

CREATE FUNCTION norva.encerrar_concessao() RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    IF EXISTS (SELECT 1 FROM norva_seg.concessao WHERE usuario = session_user) THEN
        EXECUTE format('REVOKE norva_user FROM %I', session_user);
        DELETE FROM norva_seg.concessao WHERE usuario = session_user;
    END IF;
END
$$;

-- True when the role is enabled, false when the password is wrong.
CREATE FUNCTION norva.set_role_norva_user(senha text) RETURNS boolean
LANGUAGE plpgsql AS $$
BEGIN
    IF NOT norva.ativar_papel(senha) THEN
        RETURN false;
    END IF;
    PERFORM set_config('role', 'norva_user', false);
    PERFORM norva.encerrar_concessao();
    RETURN true;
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

CREATE VIEW public.dual AS SELECT 'X'::varchar(1) AS dummy;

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
    EXECUTE format('CREATE ROLE %I LOGIN PASSWORD %L', nome, verificador);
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
