#!/usr/bin/env bash
# Sets up and runs every test: a normal build, then the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, then a bounded fuzz run of the login text parser. PostgreSQL tests
# run on a throwaway cluster that this script starts and stops.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
cd "$raiz"

scripts/deps.sh

export PREEMBARQUE_CONFIG="$raiz/build/test/preembarque.ini"
scripts/settings.sh "$PREEMBARQUE_CONFIG"

compilar() { # build-dir, extra cmake options...
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" -j2
}

compilar build
compilar build-asan -DPE_SANITIZE=ON

cluster=$(mktemp -d /tmp/preembarque-pg.XXXXXX)
trap 'scripts/pg-test-cluster.sh stop "$cluster" >/dev/null 2>&1 || true; rm -rf "$cluster"' EXIT
PE_TEST_PG_URI=$(scripts/pg-test-cluster.sh start "$cluster")
export PE_TEST_PG_URI

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-asan --output-on-failure -j2

# A bounded fuzz run of the login text reader (clang's libFuzzer).
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPE_TESTS=OFF -DPE_FUZZ=ON >/dev/null
cmake --build build-fuzz -j2 --target fuzz_texto_login
ctest --test-dir build-fuzz --output-on-failure

ctest --test-dir build --output-on-failure -j2
