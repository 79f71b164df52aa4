# Shared by the throwaway PostgreSQL, standby and PgBouncer scripts: sourced, not run.

# initdb and the servers refuse to run as root: as root they run as the postgres user.
como_dono() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

# The first loopback port between $1 and $2 that nobody listens on; $3 names the caller.
porta_livre() {
    local p
    for p in $(seq "$1" "$2"); do
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then
            echo "$p"
            return 0
        fi
    done
    echo "$3: nenhuma porta livre entre $1 e $2" >&2
    return 1
}
