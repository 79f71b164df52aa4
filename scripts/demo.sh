#!/usr/bin/env bash
# The main job on the embedded SQLite default: creates demo/erp.sqlite when missing and prints
# the demo shipment's R213 to r213.pdf.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
cd "$raiz"
: "${PREEMBARQUE_CONFIG:=${XDG_CONFIG_HOME:-$HOME/.config}/preembarque/preembarque.ini}"
export PREEMBARQUE_CONFIG
scripts/settings.sh "$PREEMBARQUE_CONFIG"
build/tools/preembarque demo --out "${R213_PDF:-r213.pdf}"
