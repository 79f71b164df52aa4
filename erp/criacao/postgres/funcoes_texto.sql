-- Text as the searches compare it with names: norva.sem_acento(t) is t without its accents,
-- over the unaccent extension. The extension goes to the module's schema unless the database
-- already has it elsewhere; the function names it, and its dictionary, by their schema, so it
-- gives the same text whatever the caller's search_path, as an IMMUTABLE function must.
CREATE EXTENSION IF NOT EXISTS unaccent SCHEMA norva;

DO $$
DECLARE
    esquema text;
BEGIN
    SELECT n.nspname INTO STRICT esquema
      FROM pg_catalog.pg_extension e
      JOIN pg_catalog.pg_namespace n ON n.oid = e.extnamespace
     WHERE e.extname = 'unaccent';
    EXECUTE pg_catalog.format(
        'CREATE FUNCTION norva.sem_acento(texto text) RETURNS text '
        'LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE '
        'AS $f$ SELECT %1$I.unaccent(%2$L::pg_catalog.regdictionary, texto) $f$',
        esquema, pg_catalog.quote_ident(esquema) || '.unaccent');
END
$$;
