#!/usr/bin/env bash
# scripts/setup.sh [run|test|cross]
#
# Installs the Debian packages that are missing, and changes nothing else on the system.
#   run   (the default) what building and running the six programs and their manual needs;
#   test  that, and what the tests, the benchmarks and the developer tools need;
#   cross the compiler for 64-bit ARM that scripts/cross_check.sh builds with.
# As root it runs apt-get itself, otherwise through sudo; without either it stops and names the
# packages to install. apt-get shows what it fetches and installs as it goes.
set -euo pipefail

run_packages=(
  cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev qt6-translations-l10n
  libsodium-dev libxcb1-dev
  libxkbcommon-x11-0 libxcb-cursor0 libxcb-icccm4 libxcb-image0 libxcb-keysyms1
  libxcb-render-util0 libxcb-xinerama0 libxcb-randr0 libxcb-shape0
  fonts-wqy-microhei fonts-arphic-uming xdg-utils
)
# The solver benchmark loads the reference LAPACK and BLAS and OpenBLAS by their own paths, so it
# measures each whichever of them the system's libblas.so.3 and liblapack.so.3 stand for.
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev libeigen3-dev liblapack3 libblas3 libopenblas0-serial
  libx11-dev libxtst-dev libxfixes-dev xvfb xauth xdotool openbox x11-utils x11-apps imagemagick
  poppler-utils qpdf python3 ccache
)
cross_packages=(g++-aarch64-linux-gnu file)

case ${1:-run} in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  cross) packages=("${cross_packages[@]}") ;;
  *)
    echo "用法：scripts/setup.sh [run|test|cross]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "所需的系统软件包都已安装。"
  exit 0
fi

tell_admin() {
  echo "$1" >&2
  echo "请让管理员安装这些软件包，然后再运行本命令：" >&2
  echo "  apt-get install ${missing[*]}" >&2
  exit 1
}

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
  echo "安装软件包需要管理员权限，sudo 可能会询问您的密码。"
else
  tell_admin "缺少 ${#missing[@]} 个系统软件包，安装它们需要管理员权限，而本用户不是 root，系统中也没有 sudo。"
fi

echo "安装缺少的 ${#missing[@]} 个系统软件包：${missing[*]}"
"${as_root[@]}" apt-get update || tell_admin "apt-get update 没有成功。"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" ||
  tell_admin "apt-get install 没有成功。"
