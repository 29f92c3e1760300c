#!/usr/bin/env bash
# Installs the dependencies, builds, starts the stand-in manufacturer service on loopback and
# starts the application pointed at it. The demo keeps its own settings (build/demo-config), so
# the user's own settings never point at the stand-in; when the application ends, the service
# stops and its state folder (uploads, log) goes.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
source tools/build-env.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target vantrell-app vantrell

export XDG_CONFIG_HOME="$PWD/build/demo-config"
# The stand-in makes its state folder below TMPDIR: one folder of this run's own holds it.
run_dir="$(mktemp -d "${TMPDIR:-/tmp}/vantrell-demo.XXXXXX")"

stop_standin()
{
    local pid
    pid="$(cat "$run_dir/standin.pid" 2>/dev/null)" || pid=""

    if [ -n "$pid" ] && kill "$pid" 2>/dev/null; then
        # Its files may only go once it has let go of them.
        for _ in $(seq 100); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
    fi

    rm -rf "$run_dir"
}
trap stop_standin EXIT

TMPDIR="$run_dir" tools/run-standin.sh --point-app --pid-file "$run_dir/standin.pid"
build/bin/vantrell-app
