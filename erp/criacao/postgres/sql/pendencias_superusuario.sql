SELECT NOT p.proleakproof AS marca_numeric_eq,
       CASE WHEN pg_catalog.to_regnamespace('public') IS NULL THEN false
            ELSE pg_catalog.has_schema_privilege('public', 'public', 'CREATE') END AS criar_em_public
  FROM pg_catalog.pg_proc p
 WHERE p.oid = 'pg_catalog.numeric_eq(numeric, numeric)'::pg_catalog.regprocedure
