#!/usr/bin/env bash
# The demo shipment's R213 on PostgreSQL as the server and the user pay for it, at each demo
# scale: the statements the run sends and their server time (log_min_duration_statement = 0,
# read back from the server's log), and the whole process's wall and processor time, beside
# `preembarque session` alone. Runs alternate; figures are medians with the spread in brackets.
# It starts and stops its own throwaway cluster and writes bench/RESULTADOS-r213-postgres.md.
#   bench/medir_r213_postgres.sh [BUILD_DIR] [RUNS] ["SCALES"]     (default: build 5 "1 50")
set -euo pipefail

raiz=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$raiz/build}
execucoes=${2:-5}
read -r -a escalas <<<"${3:-1 50}"
programa=$build/tools/preembarque
saida=$raiz/bench/RESULTADOS-r213-postgres.md
[[ -x $programa ]] || { echo "falta $programa" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "falta /usr/bin/time (pacote time)" >&2; exit 1; }

tmp=$(mktemp -d)
chmod 755 "$tmp"
encerrar() {
    "$raiz/scripts/pg-test-cluster.sh" stop "$tmp/pg" || true
    rm -rf "$tmp"
}
trap encerrar EXIT
export XDG_RUNTIME_DIR=$tmp/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
export PREEMBARQUE_CONFIG=$tmp/preembarque.ini
"$raiz/scripts/settings.sh" "$PREEMBARQUE_CONFIG" >/dev/null

uri=$("$raiz/scripts/pg-test-cluster.sh" start "$tmp/pg")
porta=$(cat "$tmp/pg/porta")
log=$tmp/pg/servidor.log
psql -X -q "$uri" -c "ALTER SYSTEM SET log_min_duration_statement = 0" -c "SELECT pg_reload_conf()"

# Statements and their server time (ms) in the log lines written after byte $1: a statement is
# a simple query or the execution of a prepared one; the time adds parse, bind and execute.
contarLog() {
    tail -c +"$(($1 + 1))" "$log" | awk '
        /duration: [0-9.]+ ms/ {
            match($0, /duration: [0-9.]+ ms/)
            split(substr($0, RSTART, RLENGTH), d, " ")
            tempo += d[2]
            if ($0 ~ /ms  (statement|execute [^:]*):/) n++
        }
        END { printf "%d %.1f\n", n, tempo }'
}

# One run of the command in "$@": "statements server_ms wall_s cpu_s".
medir() {
    sleep 0.2 # the server writes its log lines after it answers
    local antes
    antes=$(stat -c %s "$log")
    /usr/bin/time -f '%e %U %S' -o "$tmp/tempo" "$programa" "$@" >/dev/null
    sleep 0.3
    echo "$(contarLog "$antes") $(awk '{ printf "%.3f %.3f", $1, $2 + $3 }' "$tmp/tempo")"
}

# Median and spread (min-max) of column $2 of file $1.
mediana() {
    sort -g -k"$2","$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END {
        m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%s (%s–%s)", m, v[1], v[NR] }'
}

carga_antes=$(cut -d' ' -f1-3 /proc/loadavg)
inicio=$(date -u '+%d/%m/%Y %H:%M UTC')
for escala in "${escalas[@]}"; do
    banco=erp_escala$escala
    psql -X -q "$uri" -c "CREATE DATABASE $banco"
    # Roles belong to the whole cluster: each scale's database gets its own login user.
    senha=$(openssl rand -hex 16)
    /usr/bin/time -f '%e' -o "$tmp/criacao-$escala" "$programa" db create -q \
        --server "postgresql://postgres@127.0.0.1:$porta/$banco" --demo --scale "$escala" \
        --user "BENCH$escala" <<<"$senha"
    login=$tmp/login-$escala.txt
    printf 'SERVER NAME=postgresql://127.0.0.1:%s/%s\nUSER NAME=BENCH%s\nPASSWORD=%s\nDEFAULT COMPANY=1\n' \
        "$porta" "$banco" "$escala" "$senha" >"$login"
    chmod 600 "$login"
    r213=(r213 --login "$login" --empresa 1 --data 04/12/2026 --destino 1 --json -)
    sessao=(session --login "$login")
    medir "${r213[@]}" >/dev/null # the server's caches warm
    : >"$tmp/r213-$escala"
    : >"$tmp/sessao-$escala"
    for ((i = 0; i < execucoes; i++)); do
        # Alternate which goes first, so a drift of the machine hits both alike.
        if ((i % 2 == 0)); then
            medir "${r213[@]}" >>"$tmp/r213-$escala"
            medir "${sessao[@]}" >>"$tmp/sessao-$escala"
        else
            medir "${sessao[@]}" >>"$tmp/sessao-$escala"
            medir "${r213[@]}" >>"$tmp/r213-$escala"
        fi
    done
    "$programa" "${r213[@]:0:9}" --json "$tmp/r213-$escala.json"
    grupos=$(grep -o '"mestre"' "$tmp/r213-$escala.json" | wc -l)
    echo "$escala $grupos $(cat "$tmp/criacao-$escala")" >"$tmp/info-$escala"
done
carga_depois=$(cut -d' ' -f1-3 /proc/loadavg)

{
    echo "# R213 on PostgreSQL: statements, server time, whole process"
    echo
    echo "Written by \`bench/medir_r213_postgres.sh\` from one run; rerun it to check them."
    echo
    echo "The demo shipment (company 1, 04/12/2026, destination 1, every order) as \`preembarque"
    echo "r213 --json -\` on a throwaway PostgreSQL 15 cluster of its own with"
    echo "\`log_min_duration_statement = 0\`, against \`preembarque session\` (the login and the"
    echo "session set-up alone) on the same database. Statements and server time are read from the"
    echo "server's log lines of each run (session set-up included; a statement is a simple query"
    echo "or the execution of a prepared one; the time adds parse, bind and execute). Wall and"
    echo "processor time (user + system) are the whole process (\`/usr/bin/time\`). Medians of"
    echo "$execucoes runs of each command, alternating, smallest and largest in brackets."
    echo
    echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'),"
    echo "$(awk '/MemTotal/ { printf "%.1f GB", $2 / 1048576 }' /proc/meminfo) of memory; build \`$(grep -m1 CMAKE_BUILD_TYPE "$build/CMakeCache.txt" | cut -d= -f2)\`."
    echo "Started $inicio. Load average (1, 5, 15 min) before: $carga_antes; after: $carga_depois."
    echo
    echo "| scale | master rows | demo created in s | r213 statements | r213 server ms | r213 wall s | r213 CPU s | session statements | session server ms | session wall s | session CPU s |"
    echo "|---|---|---|---|---|---|---|---|---|---|---|"
    for escala in "${escalas[@]}"; do
        read -r _ grupos criacao <"$tmp/info-$escala"
        echo "| $escala | $grupos | $criacao | $(mediana "$tmp/r213-$escala" 1) | $(mediana "$tmp/r213-$escala" 2) | $(mediana "$tmp/r213-$escala" 3) | $(mediana "$tmp/r213-$escala" 4) | $(mediana "$tmp/sessao-$escala" 1) | $(mediana "$tmp/sessao-$escala" 2) | $(mediana "$tmp/sessao-$escala" 3) | $(mediana "$tmp/sessao-$escala" 4) |"
    done
} >"$saida"
cat "$saida"
