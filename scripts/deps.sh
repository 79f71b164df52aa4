#!/usr/bin/env bash
# Installs the Debian 12 packages the module needs to build, test and run.
set -euo pipefail

pacotes=(
    build-essential cmake ninja-build pkg-config clang clang-format clang-tidy libclang-rt-14-dev
    qt6-base-dev qt6-base-dev-tools libqt6sql6-psql libqt6sql6-sqlite libgl-dev
    libsqlite3-dev sqlite3 libsodium-dev libpq-dev libcups2-dev
    postgresql-15 postgresql-client-15 pgbouncer
    time
    cups cups-client cups-bsd
    poppler-utils fonts-liberation xvfb xauth xdotool openbox imagemagick openssl qt6-translations-l10n
    lintian man-db
    default-jre-headless libpdfbox2-java libactivation-java libjaxb-api-java
)

faltando=()
for p in "${pacotes[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltando+=("$p")
done
if [ "${#faltando[@]}" -eq 0 ] && [ -z "${CI:-}" ]; then
    exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "deps: faltam pacotes (${faltando[*]}); rode como root ou instale-os com apt-get" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${pacotes[@]}" >/dev/null
