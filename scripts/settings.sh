#!/usr/bin/env bash
# Writes a settings file with freshly generated secrets, unless it exists already.
# Usage: scripts/settings.sh FILE
set -euo pipefail
arquivo=$1
[ -f "$arquivo" ] && exit 0
mkdir -p "$(dirname "$arquivo")"
# A value is everything after "=" on its line: letters and digits read back exactly as written.
aleatorio() { # $1 characters from the alphabet $2
    LC_ALL=C tr -dc "$2" </dev/urandom | head -c "$1"
}
umask 077
cat >"$arquivo" <<INI
[papel]
senha=$(aleatorio 29 'A-Z0-9')

[offline]
senha=$(aleatorio 16 'a-z0-9')
INI
echo "settings: wrote $arquivo" >&2
