#!/bin/sh
# The module's dynamic symbol table holds its exports and nothing else of its own.
# Usage: simbolos.sh libpreembarque.so
set -eu
definidos=$(nm -D --defined-only "$1" | awk '{print $3}' | sort)
esperados="DBSyncXE LibExit SetEmpresa"
for nome in $esperados; do
    echo "$definidos" | grep -qx "$nome" || { echo "falta a exportacao $nome"; exit 1; }
done
estranhos=$(echo "$definidos" | grep -vx -e DBSyncXE -e LibExit -e SetEmpresa \
    -e Ex_F_RControlePreEmbarqueV3 -e _init -e _fini || true)
if [ -n "$estranhos" ]; then
    echo "simbolos que nao deviam sair do modulo:"
    echo "$estranhos"
    exit 1
fi
echo "$definidos"
