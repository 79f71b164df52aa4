#!/usr/bin/env bash
# A streaming hot standby of a throwaway cluster (scripts/pg-test-cluster.sh), for the tests
# that read from a replica. Loopback only.
# Usage: scripts/pg-test-standby.sh start PRIMARY_DIR DIR   (prints the superuser URI)
#        scripts/pg-test-standby.sh stop DIR
set -euo pipefail
acao=${1:-}
bin=/usr/lib/postgresql/15/bin

. "$(dirname "$0")/comum-pg.sh"

case "$acao" in
start)
    primario=${2:?uso: $0 start PRIMARY_DIR DIR}
    dir=${3:?uso: $0 start PRIMARY_DIR DIR}
    porta_primario=$(cat "$primario/porta")
    mkdir -p "$dir"
    if [ "$(id -u)" -eq 0 ]; then
        chown postgres: "$dir"
    fi
    # The primary's superuser may replicate from the loopback, as it may log in there.
    if ! grep -q '^host replication postgres' "$primario/dados/pg_hba.conf"; then
        echo 'host replication postgres 127.0.0.1/32 trust' | como_dono tee -a "$primario/dados/pg_hba.conf" >/dev/null
        como_dono "$bin/pg_ctl" -D "$primario/dados" reload >/dev/null
    fi
    # -R writes primary_conninfo and standby.signal; -c fast does not wait for a checkpoint.
    como_dono "$bin/pg_basebackup" -h 127.0.0.1 -p "$porta_primario" -U postgres \
        -D "$dir/dados" -R -c fast -X stream >"$dir/basebackup.log" 2>&1
    max=$(psql -h 127.0.0.1 -p "$porta_primario" -U postgres -Atc 'SHOW max_connections' postgres)
    porta=$(porta_livre 54400 54470 pg-test-standby)
    # A standby refuses to start with fewer connections than its primary.
    como_dono "$bin/pg_ctl" -D "$dir/dados" -l "$dir/servidor.log" -w \
        -o "-c listen_addresses=127.0.0.1 -p $porta -k $dir -c fsync=off -c hot_standby=on -c max_connections=$max" \
        start >/dev/null
    echo "$porta" >"$dir/porta"
    echo "postgresql://postgres@127.0.0.1:$porta/postgres"
    ;;
stop)
    dir=${2:?uso: $0 stop DIR}
    if [ -d "$dir/dados" ]; then
        como_dono "$bin/pg_ctl" -D "$dir/dados" -m fast -w stop >/dev/null
    fi
    ;;
*)
    echo "uso: $0 start PRIMARY_DIR DIR | stop DIR" >&2
    exit 2
    ;;
esac
