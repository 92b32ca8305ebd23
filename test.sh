#!/usr/bin/env bash
# Builds what changed and runs every test; the CTest summary is the last thing printed.
set -euo pipefail
cd "$(dirname "$0")"
BUILD_DIR=${BUILD_DIR:-build}
# Configure every time: a module folder that gained its CMakeLists.txt joins the build.
cmake -S . -B "$BUILD_DIR" -G Ninja -DTAVO_WERROR=ON >/dev/null
cmake --build "$BUILD_DIR"
export QT_QPA_PLATFORM=offscreen
cd "$BUILD_DIR"
ctest --output-on-failure -j"$(nproc)" "$@"
