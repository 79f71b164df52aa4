-- Upper and Lower of a number, as on the ERP's server: the number's default text, so that a
-- search in upper or lower case compares numeric columns as text ("10" before "9").
CREATE FUNCTION norva_compat.upper(n numeric) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT norva_compat.to_char(n) $$;
CREATE FUNCTION norva_compat.upper(n double precision) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT norva_compat.to_char(n) $$;
CREATE FUNCTION norva_compat.lower(n numeric) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT norva_compat.to_char(n) $$;
CREATE FUNCTION norva_compat.lower(n double precision) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT norva_compat.to_char(n) $$;
