#!/usr/bin/env bash
# Sets up and runs every test: a normal build and its naming check, then the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, then a bounded fuzz run of the login text parser,
# then the Debian packages. PostgreSQL tests run on a throwaway cluster that this script starts and
# stops.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
cd "$raiz"

scripts/deps.sh

# Formatting first: it fails in seconds where the builds take minutes.
find . \( -name 'build*' -o -name '.?*' \) -prune -o \( -name '*.h' -o -name '*.cpp' -o -name '*.c' \) \
    -print0 | xargs -0 clang-format --dry-run -Werror

export PREEMBARQUE_CONFIG="$raiz/build/test/preembarque.ini"
scripts/settings.sh "$PREEMBARQUE_CONFIG"

compilar() { # build-dir, extra cmake options...
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" -j2
}

compilar build -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
# Names (.clang-tidy) here: this build's compile database (bench/, fuzz/ not in it) and uic output.
sed -n 's/^ *"file": "\(.*\.cpp\)"$/\1/p' build/compile_commands.json | grep -v "^$raiz/build" |
    xargs -P2 -n8 clang-tidy -p build --quiet --warnings-as-errors='*' \
        2> >(grep -v '^[0-9]* warnings\? generated\.$' >&2)
compilar build-asan -DPE_SANITIZE=ON

cluster=$(mktemp -d /tmp/preembarque-pg.XXXXXX)
xvfb_pid=
encerrar() {
    scripts/pg-test-cluster.sh stop "$cluster" >/dev/null 2>&1 || true
    rm -rf "$cluster"
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
}
trap encerrar EXIT
PE_TEST_PG_URI=$(scripts/pg-test-cluster.sh start "$cluster")
export PE_TEST_PG_URI
# The server's log, which the tests search for passwords that must never reach it.
export PE_TEST_PG_LOG="$cluster/servidor.log"

# The journey tests drive the real windows on a real X server, without a window manager. Xvfb
# picks a free display number itself and writes it to the descriptor it is given.
numero_tela="$cluster/tela"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$numero_tela" 2>"$cluster/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$numero_tela" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
done
if [ ! -s "$numero_tela" ]; then
    echo "test: o Xvfb não iniciou:" >&2
    cat "$cluster/xvfb.log" >&2
    exit 1
fi
PE_TEST_DISPLAY=":$(tr -d '[:space:]' <"$numero_tela")"
export PE_TEST_DISPLAY

# Leak detection is on only for the tests that load and unload the module (pe_detectar_vazamentos).
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-asan --output-on-failure -j2

# A bounded fuzz run of the login text reader (clang's libFuzzer).
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPE_TESTS=OFF -DPE_FUZZ=ON >/dev/null
cmake --build build-fuzz -j2 --target fuzz_texto_login
ctest --test-dir build-fuzz --output-on-failure

ctest --test-dir build --output-on-failure -j2

# The Debian packages, made from the normal build and used from a scratch root.
scripts/test-pacote.sh build
