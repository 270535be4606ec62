#!/usr/bin/env bash
# scripts/run.sh [ARGUMENTS OF MORDAVEX]
#
# What a user runs: installs the missing system packages that building and running need, builds
# the six programs, the manual and the samples (no test, benchmark or developer tool: those are
# scripts/test.sh's), puts them into the program folder ~/molva and starts mordavex there. The
# program folder lies outside the source tree: the results and data files kept there outlive a
# rebuild, rm -rf build and git clean. A first build takes some minutes; later runs take seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
folder=$HOME/molva

echo "【1/4】检查系统软件包"
bash scripts/setup.sh run

echo "【2/4】配置构建（build 文件夹）"
# A warning stops the developers' builds, never a user's: a newer compiler may warn where ours
# does not, and the programs are no worse for it.
if [ -f build/CMakeCache.txt ]; then
  cmake --preset default -DMOLVA_WERROR=OFF >/dev/null
else
  # A first configuration for the programs alone: the test command turns tests and benchmarks on.
  cmake --preset default -DMOLVA_WERROR=OFF -DMOLVA_BUILD_TESTS=OFF -DMOLVA_BUILD_BENCH=OFF >/dev/null
fi

echo "【3/4】编译六个程序和使用说明（第一次需要几分钟，以后只编译改动的部分）"
cmake --build build --target molva_programs -j "$(nproc)"

echo "【4/4】把程序、使用说明和示例文件放入程序文件夹 $folder"
bash scripts/install.sh build "$folder"

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "完成（用时 $((SECONDS - started)) 秒）。没有图形桌面，未启动 mordavex：在桌面上执行 $folder/mordavex。"
  exit 0
fi
echo "完成（用时 $((SECONDS - started)) 秒），启动 $folder/mordavex"
cd "$folder"
exec ./mordavex "$@"
