#!/usr/bin/env bash
# The archive's cost against the single sheets it replaces, on the demo week (SQLite): the whole
# `preembarque arquivo` process against the same sheets each written by its own
# `preembarque r213 --pdf` process, less the session starts the archive saves (each single run
# but one logs in and sets up its fonts again: measured as `preembarque session`). Processor time
# (user + system) and wall time by /usr/bin/time, RUNS rounds, archive and singles alternating;
# writes the medians and the machine's load to bench/RESULTADOS_ARQUIVO.md.
#   bench/medir_arquivo.sh [BUILD_DIR] [RUNS]
# On a shared machine, hold the build lock while measuring:
#   flock /work/.build.lock bench/medir_arquivo.sh build 3
set -euo pipefail

raiz=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$raiz/build}" && pwd)
rodadas=${2:-3}
programa=$build/tools/preembarque
saida=$raiz/bench/RESULTADOS_ARQUIVO.md
[[ -x $programa ]] || { echo "falta $programa" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "falta /usr/bin/time (pacote time)" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export XDG_RUNTIME_DIR=$tmp PREEMBARQUE_CONFIG=$tmp/preembarque.ini
"$raiz/scripts/settings.sh" "$PREEMBARQUE_CONFIG" >/dev/null
cd "$tmp"
"$programa" demo --quiet --out inicial.pdf
login=demo/login.txt
de=02/12/2026
ate=08/12/2026

# "cpu_s wall_s" of one whole process.
medir() {
    /usr/bin/time -f '%U %S %e' -o "$tmp/tempo" "$programa" "$@" >/dev/null
    awk '{ printf "%.3f %.3f\n", $1 + $2, $3 }' "$tmp/tempo"
}

mediana() { # file column
    sort -g -k"$2","$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END {
        printf "%.3f\n", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# The sheets of the week, as the archive finds them: "company dd/mm/yyyy destination".
"$programa" arquivo --quiet --login $login --de $de --ate $ate --pasta lista
folhas=$(cd lista && find . -name 'R213_*.pdf' | sed -E 's|.*/R213_([0-9]+)_([0-9]{4})([0-9]{2})([0-9]{2})_([0-9]+)\.pdf|\1 \4/\3/\2 \5|' | sort)
n=$(wc -l <<<"$folhas")

carga_antes=$(cut -d' ' -f1-3 /proc/loadavg)
inicio=$(date -u '+%d/%m/%Y %H:%M UTC')
: >"$tmp/arquivo"; : >"$tmp/avulsas"; : >"$tmp/sessao"
for ((i = 0; i < rodadas; i++)); do
    rm -rf arq
    medir arquivo --quiet --login $login --de $de --ate $ate --pasta arq >>"$tmp/arquivo"
    : >"$tmp/rodada"
    while read -r empresa data destino; do
        medir r213 --quiet --login $login --empresa "$empresa" --data "$data" \
            --destino "$destino" --pdf avulsa.pdf >>"$tmp/rodada"
    done <<<"$folhas"
    awk '{ c += $1; w += $2 } END { printf "%.3f %.3f\n", c, w }' "$tmp/rodada" >>"$tmp/avulsas"
    for ((k = 0; k < 5; k++)); do medir session --login $login >>"$tmp/sessao"; done
done
carga_depois=$(cut -d' ' -f1-3 /proc/loadavg)

ac=$(mediana "$tmp/arquivo" 1); aw=$(mediana "$tmp/arquivo" 2)
vc=$(mediana "$tmp/avulsas" 1); vw=$(mediana "$tmp/avulsas" 2)
sc=$(mediana "$tmp/sessao" 1); sw=$(mediana "$tmp/sessao" 2)
read -r bc bw rc rw < <(awk -v n="$n" -v vc="$vc" -v vw="$vw" -v sc="$sc" -v sw="$sw" \
    -v ac="$ac" -v aw="$aw" 'BEGIN { bc = vc - (n - 1) * sc; bw = vw - (n - 1) * sw
    printf "%.3f %.3f %.3f %.3f\n", bc, bw, ac / bc, aw / bw }')

cat >"$saida" <<FIM
# Archive benchmark figures

Written by \`bench/medir_arquivo.sh\` from one run; rerun it to check them.

The demo week on SQLite ($n sheets, $de to $ate, every company): \`preembarque arquivo\` as one
process against the same $n sheets each written by its own \`preembarque r213 --pdf\` process,
less $((n - 1)) session starts (\`preembarque session\`: a process that logs in, the part of a
single run the archive does once). Each figure is the median of $rodadas rounds (the session
start of $((rodadas * 5)) runs), \`/usr/bin/time\`: processor time is user + system. The target: the
archive costs no more than 1.3 times the baseline.

Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'),
$(awk '/MemTotal/ { printf "%.1f GB", $2 / 1048576 }' /proc/meminfo) of memory; build \`$(grep -m1 CMAKE_BUILD_TYPE "$build/CMakeCache.txt" | cut -d= -f2)\`.
Started $inicio. Load average (1, 5, 15 min) before: $carga_antes; after: $carga_depois.

| | CPU s | wall s |
|---|---|---|
| archive, one process | $ac | $aw |
| $n single runs, summed | $vc | $vw |
| one session start | $sc | $sw |
| baseline: singles − $((n - 1)) session starts | $bc | $bw |
| archive / baseline | $rc | $rw |
FIM
cat "$saida"
