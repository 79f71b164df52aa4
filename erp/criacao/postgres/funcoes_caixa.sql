-- Upper and Lower of a number, as on the ERP's server: the number's default text, so that a
-- search in upper or lower case compares numeric columns as text ("10" before "9").
CREATE FUNCTION public.upper(n numeric) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT public.to_char(n) $$;
CREATE FUNCTION public.upper(n double precision) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT public.to_char(n) $$;
CREATE FUNCTION public.lower(n numeric) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT public.to_char(n) $$;
CREATE FUNCTION public.lower(n double precision) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT public.to_char(n) $$;
