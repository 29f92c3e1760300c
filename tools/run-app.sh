#!/usr/bin/env bash
# Installs the dependencies, builds and starts the application.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
source tools/build-env.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target vantrell-app vantrell
exec build/bin/vantrell-app
