SELECT p.proleakproof
  FROM pg_catalog.pg_proc p
 WHERE p.oid = 'pg_catalog.numeric_eq(numeric, numeric)'::pg_catalog.regprocedure
