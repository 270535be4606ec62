#!/usr/bin/env bash
# Builds the Qt-free libraries of the staged run (the text kit, the result codes, the structure
# file, the run's row text, the solver, the run's results and the run core) and the run_model
# tool for 64-bit ARM with the cross compiler, so that code written for the x86 vector units
# keeps a scalar path that compiles everywhere. Installs the cross compiler when it is missing
# (scripts/setup.sh cross). Not part of the CI run.
#
# scripts/cross_check.sh [OUTDIR]   (default build-aarch64)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-aarch64}
cxx=aarch64-linux-gnu-g++
bash scripts/setup.sh cross
# The flags of the native build that bear on the code: every warning an error, and products and
# sums rounded one by one (no fused multiply-add, which ARM would otherwise contract to).
flags=(-std=c++20 -O2 -Wall -Wextra -Werror -ffp-contract=off -I.)
libraries=(platform/text common/codes mordavex/structure_file mordavex/run_text mordavex/solver
           mordavex/analysis_run/results mordavex/analysis_run/core)
mkdir -p "$out"
archives=()
for folder in "${libraries[@]}"; do
  objects=()
  for source in "$folder"/*.cpp; do
    object="$out/$folder/$(basename "${source%.cpp}").o"
    mkdir -p "$(dirname "$object")"
    echo "  $source"
    "$cxx" "${flags[@]}" -c "$source" -o "$object"
    objects+=("$object")
  done
  archive="$out/lib$(echo "$folder" | tr / _).a"
  rm -f "$archive"
  aarch64-linux-gnu-ar rcs "$archive" "${objects[@]}"
  archives=("$archive" "${archives[@]}")
done
# Linked whole: nothing the libraries call is missing on the target.
"$cxx" "${flags[@]}" tools/run_model/main.cpp -o "$out/run_model" "${archives[@]}" -pthread
file "$out/run_model"
echo "cross_check: the run's libraries and run_model build for aarch64"
