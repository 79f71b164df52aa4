-- SQLite's names that the module's statements use, so that one text serves both stand-ins.

-- date(d, '+1 day'): the day moved by the modifier, which PostgreSQL reads as an interval.
CREATE FUNCTION norva_compat.date(d date, modificador text) RETURNS date
LANGUAGE sql IMMUTABLE AS $$ SELECT (d + modificador::interval)::date $$;

-- json_each(text) of a JSON array: one row per element, its column value the element as json.
-- PostgreSQL's own json_each(json) takes an object; a parameter of unknown type (text) comes
-- here.
CREATE FUNCTION norva_compat.json_each(lista text) RETURNS TABLE (value json)
LANGUAGE sql IMMUTABLE AS $$ SELECT pg_catalog.json_array_elements(lista::json) $$;
