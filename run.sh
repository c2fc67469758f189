#!/usr/bin/env bash
# Builds Pelmoranth (Release) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
pel_install_deps
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELMORANTH_TESTS=OFF >/dev/null
cmake --build build/release --target pelmoranth
exec build/release/bin/pelmoranth "$@"
