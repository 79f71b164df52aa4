#!/usr/bin/env bash
# A throwaway PostgreSQL 15 cluster for the tests, listening on the loopback only.
# Usage: scripts/pg-test-cluster.sh start DIR   (prints the superuser URI for PE_TEST_PG_URI)
#        scripts/pg-test-cluster.sh stop DIR
set -euo pipefail
acao=${1:-}
dir=${2:-}
if [ -z "$acao" ] || [ -z "$dir" ]; then
    echo "uso: $0 start|stop DIR" >&2
    exit 2
fi
bin=/usr/lib/postgresql/15/bin
dados="$dir/dados"

. "$(dirname "$0")/comum-pg.sh"

case "$acao" in
start)
    mkdir -p "$dir"
    if [ "$(id -u)" -eq 0 ]; then
        chown postgres: "$dir"
    fi
    como_dono "$bin/initdb" -D "$dados" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1
    # The superuser logs in without a password; every other user must give the right one.
    como_dono tee "$dados/pg_hba.conf" >/dev/null <<'HBA'
local all postgres trust
host all postgres 127.0.0.1/32 trust
local all all scram-sha-256
host all all 127.0.0.1/32 scram-sha-256
HBA
    porta=$(porta_livre 54329 54399 pg-test-cluster)
    como_dono "$bin/pg_ctl" -D "$dados" -l "$dir/servidor.log" -w \
        -o "-c listen_addresses=127.0.0.1 -p $porta -k $dir -c fsync=off -c max_connections=200" start >/dev/null
    echo "$porta" >"$dir/porta"
    echo "postgresql://postgres@127.0.0.1:$porta/postgres"
    ;;
stop)
    if [ -d "$dados" ]; then
        como_dono "$bin/pg_ctl" -D "$dados" -m fast -w stop >/dev/null
    fi
    ;;
*)
    echo "uso: $0 start|stop DIR" >&2
    exit 2
    ;;
esac
