#!/usr/bin/env bash
# Installs what is missing, builds, and starts mordavex from the program folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
if [ ! -x build/bin/mordavex ]; then
  echo "built; mordavex has no window yet"
  exit 0
fi
cd build/bin
exec ./mordavex "$@"
