#!/bin/sh
# The module's dynamic symbol table holds exactly the given exports and nothing else of its own.
# Usage: simbolos.sh libpreembarque.so EXPORT...
set -eu
biblioteca=$1
shift
definidos=$(nm -D --defined-only "$biblioteca" | awk '{print $3}' | grep -vx -e _init -e _fini | sort)
esperados=$(printf '%s\n' "$@" | sort)
if [ "$definidos" != "$esperados" ]; then
    echo "esperados:"
    echo "$esperados"
    echo "encontrados:"
    echo "$definidos"
    exit 1
fi
echo "$definidos"
