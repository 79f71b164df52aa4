#!/bin/sh
# The module carries none of the stand-ins' creation code: no function defined by the given
# static libraries, and not their resource of creation scripts.
# Usage: sem_criacao.sh libpreembarque.so RESOURCE LIBRARY.a...
set -eu
modulo=$1
recurso=$2
shift 2
simbolos=$(mktemp)
trap 'rm -f "$simbolos"' EXIT
nm --defined-only "$modulo" | awk '{print $3}' | sort -u >"$simbolos"
encontrados=$({
    nm --defined-only "$@" | awk '$2 == "T" {print $3}'
    grep -x "_Z[0-9]*qInitResources_${recurso}v" "$simbolos" || true
} | sort -u | comm -12 - "$simbolos")
if [ -n "$encontrados" ]; then
    echo "código de criação no módulo:"
    echo "$encontrados" | c++filt
    exit 1
fi
