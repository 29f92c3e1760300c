# Sourced by the build scripts: ccache settings that let separate build folders share one cache.
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/vantrell-ccache}"
export CCACHE_SLOPPINESS=time_macros
export CCACHE_NOHASHDIR=1
export CCACHE_BASEDIR="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-10G}"
