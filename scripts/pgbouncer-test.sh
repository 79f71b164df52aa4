#!/usr/bin/env bash
# A PgBouncer in transaction mode in front of a throwaway cluster (scripts/pg-test-cluster.sh),
# with a server pool smaller than the clients the tests run. Logins go through to the server's
# own SCRAM verifiers (auth_query as the cluster's superuser). Loopback only.
# RESET `reinicio` (the default) resets every server session after every transaction (DISCARD
# ALL), so that nothing a client leaves in one can help its next transaction; `padrao` keeps
# PgBouncer's own defaults for transaction mode, which reset nothing: a server session, with its
# temporary objects and session settings, goes from one client of a login to the next.
# Usage: scripts/pgbouncer-test.sh start PRIMARY_DIR DIR [POOL [reinicio|padrao]]
#            (prints the superuser URI)
#        scripts/pgbouncer-test.sh stop DIR
set -euo pipefail
acao=${1:-}

. "$(dirname "$0")/comum-pg.sh"

case "$acao" in
start)
    primario=${2:?uso: $0 start PRIMARY_DIR DIR [POOL]}
    dir=${3:?uso: $0 start PRIMARY_DIR DIR [POOL]}
    pool=${4:-3}
    case "${5:-reinicio}" in
    reinicio) reinicio=$'server_reset_query = DISCARD ALL\nserver_reset_query_always = 1' ;;
    padrao) reinicio='' ;;
    *)
        echo "uso: $0 start PRIMARY_DIR DIR [POOL [reinicio|padrao]]" >&2
        exit 2
        ;;
    esac
    mkdir -p "$dir"
    porta=$(porta_livre 54471 54499 pgbouncer-test)
    echo '"postgres" ""' >"$dir/usuarios.txt"
    cat >"$dir/pgbouncer.ini" <<INI
[databases]
* = host=127.0.0.1 port=$(cat "$primario/porta") auth_user=postgres

[pgbouncer]
listen_addr = 127.0.0.1
listen_port = $porta
unix_socket_dir =
pool_mode = transaction
$reinicio
default_pool_size = $pool
max_client_conn = 200
auth_type = scram-sha-256
auth_file = $dir/usuarios.txt
auth_query = SELECT rolname, CASE WHEN rolvaliduntil < now() THEN NULL ELSE rolpassword END FROM pg_authid WHERE rolname = \$1 AND rolcanlogin
logfile = $dir/pgbouncer.log
pidfile = $dir/pgbouncer.pid
ignore_startup_parameters = extra_float_digits,options
INI
    # pgbouncer refuses to run as root.
    if [ "$(id -u)" -eq 0 ]; then
        chown -R postgres: "$dir"
        runuser -u postgres -- pgbouncer -d "$dir/pgbouncer.ini"
    else
        pgbouncer -d "$dir/pgbouncer.ini"
    fi
    # Daemonised: it answers a moment later.
    for _ in $(seq 100); do
        (exec 3<>"/dev/tcp/127.0.0.1/$porta") 2>/dev/null && break
        sleep 0.1
    done
    echo "$porta" >"$dir/porta"
    echo "postgresql://postgres@127.0.0.1:$porta/postgres"
    ;;
stop)
    dir=${2:?uso: $0 stop DIR}
    if [ -f "$dir/pgbouncer.pid" ]; then
        kill "$(cat "$dir/pgbouncer.pid")" 2>/dev/null || true
    fi
    ;;
*)
    echo "uso: $0 start PRIMARY_DIR DIR [POOL [reinicio|padrao]] | stop DIR" >&2
    exit 2
    ;;
esac
