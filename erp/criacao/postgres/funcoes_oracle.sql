-- Oracle's functions as the statements use them, under the session's language settings
-- (norva.set_nls_parameters). Oracle's defaults apply before those settings are made.
CREATE FUNCTION norva_compat.nvl(a anycompatible, b anycompatible) RETURNS anycompatible
LANGUAGE sql IMMUTABLE AS $$ SELECT coalesce(a, b) $$;

-- decode(expr, search, result [, search, result] [, default]); a null matches a null.
CREATE FUNCTION norva_compat.decode(e anycompatible, s1 anycompatible, r1 anycompatible)
RETURNS anycompatible LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN e IS NOT DISTINCT FROM s1 THEN r1 END
$$;
CREATE FUNCTION norva_compat.decode(e anycompatible, s1 anycompatible, r1 anycompatible,
                              padrao anycompatible)
RETURNS anycompatible LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN e IS NOT DISTINCT FROM s1 THEN r1 ELSE padrao END
$$;
CREATE FUNCTION norva_compat.decode(e anycompatible, s1 anycompatible, r1 anycompatible,
                              s2 anycompatible, r2 anycompatible)
RETURNS anycompatible LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN e IS NOT DISTINCT FROM s1 THEN r1
                WHEN e IS NOT DISTINCT FROM s2 THEN r2 END
$$;
CREATE FUNCTION norva_compat.decode(e anycompatible, s1 anycompatible, r1 anycompatible,
                              s2 anycompatible, r2 anycompatible, padrao anycompatible)
RETURNS anycompatible LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN e IS NOT DISTINCT FROM s1 THEN r1
                WHEN e IS NOT DISTINCT FROM s2 THEN r2 ELSE padrao END
$$;

CREATE FUNCTION norva_compat.trunc(d date) RETURNS date
LANGUAGE sql IMMUTABLE AS $$ SELECT d $$;
CREATE FUNCTION norva_compat.trunc(d timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE AS $$ SELECT date_trunc('day', d) $$;

-- The session's decimal character ("." until the language settings are made).
CREATE FUNCTION norva.nls_decimal() RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT substr(coalesce(nullif(current_setting('norva.nls_numeric_characters', true), ''),
                           '.,'), 1, 1)
$$;
CREATE FUNCTION norva.nls_grupo() RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT substr(coalesce(nullif(current_setting('norva.nls_numeric_characters', true), ''),
                           '.,'), 2, 1)
$$;

-- Oracle's default number text: no group separators, no trailing zeros, no leading zero
-- before the decimal character (0.5 reads ",5" under the session's settings).
CREATE FUNCTION norva_compat.to_char(n numeric) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT translate(regexp_replace(trim_scale(n)::text, '^(-?)0\.', '\1.'), '.',
                     norva.nls_decimal())
$$;
CREATE FUNCTION norva_compat.to_char(n double precision) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT norva_compat.to_char(n::numeric) $$;

-- Oracle's default date text: the session's date format, DD-MON-YY before the settings.
CREATE FUNCTION norva_compat.to_char(d timestamp) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT pg_catalog.to_char(d, coalesce(nullif(current_setting('norva.nls_date_format', true),
                                                 ''), 'DD-MON-YY'))
$$;
CREATE FUNCTION norva_compat.to_char(d date) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT norva_compat.to_char(d::timestamp) $$;

-- Oracle's number masks with G and D: the session's group and decimal characters. A number too
-- wide for the mask reads as "#" over the mask's width plus the sign position, as in Oracle.
CREATE FUNCTION norva.to_char_mascara(n numeric, mascara text) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN strpos(r, '#') > 0
                THEN repeat('#', length(regexp_replace(mascara, '^FM', '', 'i')) + 1)
                ELSE translate(r, ',.', norva.nls_grupo() || norva.nls_decimal()) END
      FROM pg_catalog.to_char(n, translate(mascara, 'GD', ',.')) AS r
$$;

-- Oracle's to_number and to_date of one text, under the session's decimal character and date
-- format. An empty text is null (Oracle's empty text); any other text that is not a number or
-- a date raises Oracle's error.
CREATE FUNCTION norva_compat.to_number(t text) RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
DECLARE
    texto text := btrim(t);
    d text := norva.nls_decimal();
BEGIN
    IF texto IS NULL OR texto = '' THEN
        RETURN NULL;
    END IF;
    IF texto !~ ('^[+-]?([0-9]+([' || d || '][0-9]*)?|[' || d || '][0-9]+)$') THEN
        RAISE EXCEPTION 'ORA-01722: número inválido' USING ERRCODE = '22P02';
    END IF;
    RETURN translate(texto, d, '.')::numeric;
END
$$;

CREATE FUNCTION norva_compat.to_date(t text) RETURNS date
LANGUAGE plpgsql STABLE AS $$
DECLARE
    texto text := btrim(t);
    formato text := coalesce(nullif(current_setting('norva.nls_date_format', true), ''),
                             'DD-MON-YY');
BEGIN
    IF texto IS NULL OR texto = '' THEN
        RETURN NULL;
    END IF;
    IF (formato = 'DD/MM/YYYY' AND texto !~ '^[0-9]{1,2}/[0-9]{1,2}/[0-9]{4}$')
       OR (formato = 'DD-MON-YY' AND texto !~* '^[0-9]{1,2}-[a-z]{3}-[0-9]{2}$') THEN
        RAISE EXCEPTION 'ORA-01858: valor não é uma data válida' USING ERRCODE = '22007';
    END IF;
    RETURN pg_catalog.to_date(texto, formato);
EXCEPTION
    WHEN datetime_field_overflow OR invalid_datetime_format THEN
        RAISE EXCEPTION 'ORA-01858: valor não é uma data válida' USING ERRCODE = '22007';
END
$$;
