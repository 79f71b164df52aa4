#!/usr/bin/env bash
# Measures bench_relatorio as a user pays for it: the whole process's processor time (user +
# system), wall time and peak resident memory, engine and direct runs alternating, RUNS runs of
# each at every page count; writes the medians with their spread, and the machine's load, to
# bench/RESULTADOS.md.
#   bench/medir_relatorio.sh [BUILD_DIR] [RUNS]     (a build configured with -DPE_BENCH=ON)
# On a shared machine, hold the build lock while measuring so builds do not run meanwhile:
#   flock /tmp/pe-build.lock bench/medir_relatorio.sh build 5
set -euo pipefail

raiz=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$raiz/build}
execucoes=${2:-5}
programa=$build/bench/bench_relatorio
paginas=(50 500 2000)
saida=$raiz/bench/RESULTADOS.md
[[ -x $programa ]] || { echo "falta $programa (configure com -DPE_BENCH=ON)" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "falta /usr/bin/time (pacote time)" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$tmp}

# One run: "cpu_s wall_s peak_mb" of the whole process.
medir() {
    /usr/bin/time -f '%U %S %e %M' -o "$tmp/tempo" "$programa" "$1" "$2" >/dev/null
    awk '{ printf "%.3f %.3f %.1f\n", $1 + $2, $3, $4 / 1024 }' "$tmp/tempo"
}

# Median and spread (min-max) of column $2 of file $1.
mediana() {
    sort -g -k"$2","$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END {
        m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%s %s %s\n", m, v[1], v[NR] }'
}

carga_antes=$(cut -d' ' -f1-3 /proc/loadavg)
inicio=$(date -u '+%d/%m/%Y %H:%M UTC')
for p in "${paginas[@]}"; do
    : >"$tmp/motor-$p"
    : >"$tmp/direto-$p"
    for ((i = 0; i < execucoes; i++)); do
        # Alternate which path goes first, so a drift of the machine hits both alike.
        if ((i % 2 == 0)); then ordem=(motor direto); else ordem=(direto motor); fi
        for modo in "${ordem[@]}"; do
            medir "$modo" "$p" >>"$tmp/$modo-$p"
        done
        paste "$tmp/motor-$p" "$tmp/direto-$p" | tail -n1 |
            awk '{ printf "%.3f %.3f\n", $1 / $4, $3 - $6 }' >>"$tmp/razao-$p"
    done
done
carga_depois=$(cut -d' ' -f1-3 /proc/loadavg)

linha() { # pages
    local p=$1 mc mw mm dc dw dm r dmem
    read -r mc mc0 mc1 < <(mediana "$tmp/motor-$p" 1)
    read -r mw mw0 mw1 < <(mediana "$tmp/motor-$p" 2)
    read -r mm mm0 mm1 < <(mediana "$tmp/motor-$p" 3)
    read -r dc dc0 dc1 < <(mediana "$tmp/direto-$p" 1)
    read -r dw dw0 dw1 < <(mediana "$tmp/direto-$p" 2)
    read -r dm dm0 dm1 < <(mediana "$tmp/direto-$p" 3)
    read -r r r0 r1 < <(mediana "$tmp/razao-$p" 1)
    read -r dmem dmem0 dmem1 < <(mediana "$tmp/razao-$p" 2)
    printf '| %s | %s (%s–%s) | %s (%s–%s) | %s (%s–%s) | %s (%s–%s) | %s (%s–%s) | %s (%s–%s) | %s (%s–%s) | %s (%s–%s) | %s |\n' \
        "$p" "$mc" "$mc0" "$mc1" "$dc" "$dc0" "$dc1" "$r" "$r0" "$r1" \
        "$mw" "$mw0" "$mw1" "$dw" "$dw0" "$dw1" "$mm" "$mm0" "$mm1" "$dm" "$dm0" "$dm1" \
        "$dmem" "$dmem0" "$dmem1" "$(awk -v c="$mc" -v p="$p" 'BEGIN { printf "%.2f", c * 1000 / p }')"
}

{
    echo "# Report engine benchmark figures"
    echo
    echo "Written by \`bench/medir_relatorio.sh\` from one run; rerun it to check them."
    echo
    echo "\`bench_relatorio\`: pages shaped like the shipment control sheet (landscape A4, framed"
    echo "page header, group header with 12 column rules, 33 check lines a page, each a 6 pt memo,"
    echo "ten 7 pt texts and 13 grid rules), laid out and written to a PDF by the engine (\`motor\`),"
    echo "against the same texts and lines drawn straight onto a QPdfWriter (\`direto\`). Each figure"
    echo "is the whole process (\`/usr/bin/time\`: user + system processor time, wall time, peak"
    echo "resident memory), the median of $execucoes runs of each path, alternating, with the"
    echo "smallest and largest run in brackets. The ratio and the memory difference are medians"
    echo "of the pairs run back to back."
    echo
    echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'),"
    echo "$(awk '/MemTotal/ { printf "%.1f GB", $2 / 1048576 }' /proc/meminfo) of memory; build \`$(grep -m1 CMAKE_BUILD_TYPE "$build/CMakeCache.txt" | cut -d= -f2)\`."
    echo "Started $inicio. Load average (1, 5, 15 min) before: $carga_antes; after: $carga_depois."
    echo "Other work shares the machine; the processor time of a process is the steadier figure,"
    echo "wall time shows the contention."
    echo
    echo "| pages | engine CPU s | direct CPU s | engine/direct CPU | engine wall s | direct wall s | engine peak MB | direct peak MB | engine − direct MB | engine CPU ms/page |"
    echo "|---|---|---|---|---|---|---|---|---|---|"
    for p in "${paginas[@]}"; do linha "$p"; done
} >"$saida"
cat "$saida"
