SELECT 1 FROM pg_roles WHERE rolname = :nome
