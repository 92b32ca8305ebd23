#!/usr/bin/env bash
# Installs what the suite needs to build and run, then configures and builds it.
# Safe to run again: packages already present are left alone and the build is incremental.
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  g++ cmake ninja-build ccache pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-charts-dev libgl-dev
  libsqlite3-dev libsodium-dev libssl-dev
  fonts-noto-cjk qt6-translations-l10n
  python3-dbf poppler-utils
)

fail() { echo "setup: $*" >&2; exit 1; }

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  if [[ $(id -u) -eq 0 ]]; then
    SUDO=()
  elif command -v sudo >/dev/null; then
    SUDO=(sudo)
  else
    fail "missing packages (${missing[*]}) and no sudo to install them"
  fi
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${SUDO[@]}" apt-get update -qq || fail "apt-get update failed"
  "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" \
    || fail "could not install: ${missing[*]}"
fi

BUILD_DIR=${BUILD_DIR:-build}
# Warnings are errors in the build that set-up and the tests share; a hand-made build has
# them off by default.
cmake -S . -B "$BUILD_DIR" -G Ninja -DTAVO_WERROR=ON || fail "cmake configure failed"
cmake --build "$BUILD_DIR" || fail "build failed"
echo "setup: built in $BUILD_DIR"
