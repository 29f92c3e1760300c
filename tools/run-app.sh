#!/usr/bin/env bash
# Installs the dependencies, builds, starts the stand-in manufacturer service on loopback and
# starts the application pointed at it. The demo keeps its own settings (build/demo-config), so
# the user's own settings never point at the stand-in; the service stops when the application ends.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
source tools/build-env.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target vantrell-app vantrell

export XDG_CONFIG_HOME="$PWD/build/demo-config"
pid_file="$(mktemp)"
tools/run-standin.sh --point-app --pid-file "$pid_file"
trap 'kill "$(cat "$pid_file")" 2>/dev/null; rm -f "$pid_file"' EXIT
build/bin/vantrell-app
