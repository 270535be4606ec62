#!/usr/bin/env bash
# Installs what is missing, builds everything (programs, tests, benchmarks, developer tools) and
# runs every test. .ci/run calls it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test
cmake --preset default -DMOLVA_BUILD_TESTS=ON -DMOLVA_BUILD_BENCH=ON >/dev/null
cmake --build --preset default -j "$(nproc)"
ctest --preset default -j "$(nproc)"
