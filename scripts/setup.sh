#!/usr/bin/env bash
# Installs what the build and the tests need; quiet and quick when all is there.
set -euo pipefail
pkgs=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libgtest-dev libgmock-dev
      libbenchmark-dev liblapack-dev libeigen3-dev libopenblas0-serial fonts-wqy-microhei fonts-arphic-uming qt6-translations-l10n xvfb xauth xdotool openbox x11-utils
      libxkbcommon-x11-0 libxcb-cursor0 libxcb-icccm4 libxcb-image0 libxcb-keysyms1
      libxcb-render-util0 libxcb-xinerama0 libxcb-randr0 libxcb-shape0 x11-apps imagemagick python3 ccache
      libsodium-dev libx11-dev libxcb1-dev libxtst-dev poppler-utils xdg-utils)
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
# OpenBLAS is only for the solver benchmark, which loads it by its path. Installing it makes
# Debian's alternatives switch the system's libblas.so.3 and liblapack.so.3 to it; the programs,
# the tests' LAPACK and everything else keep the reference BLAS and LAPACK.
multiarch=$(gcc -print-multiarch 2>/dev/null || echo x86_64-linux-gnu)
for lib in blas lapack; do
  reference=/usr/lib/$multiarch/$lib/lib$lib.so.3
  if [ -e "$reference" ] && [ "$(readlink -f "/usr/lib/$multiarch/lib$lib.so.3")" != "$(readlink -f "$reference")" ]; then
    $SUDO update-alternatives --set "lib$lib.so.3-$multiarch" "$reference" >/dev/null
  fi
done
