# Configures and builds one of the three build trees, compiling through ccache. Sourced by
# tools/test and tools/run.
# The cache stays in ccache's own folder (~/.cache/ccache unless CCACHE_DIR names another), so the
# next run on the same machine finds it. Paths under the checkout are hashed relative to it and the
# working folder is left out of the hash, so two checkouts of one commit share their hits (the debug
# information of a hit then names the folder of the checkout that compiled it first).

kit_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export CCACHE_BASEDIR="$kit_root"
export CCACHE_NOHASHDIR=1
# One commit's three trees take about 0.1 GB of cache today: room for many commits as the code grows.
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-2G}"

# kit_configure host|x64|x86 [cmake arguments...]: configures the tree without building anything,
# so that CTest can list its tests.
kit_configure() {
  local name="$1" toolchain=()
  shift
  case "$name" in
    x64) toolchain=(-DCMAKE_TOOLCHAIN_FILE="$kit_root/cmake/mingw-x86_64.cmake") ;;
    x86) toolchain=(-DCMAKE_TOOLCHAIN_FILE="$kit_root/cmake/mingw-i686.cmake") ;;
  esac
  cmake -S "$kit_root" -B "$kit_root/build/$name" -G Ninja "${toolchain[@]}" \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "$@" >/dev/null
}

# kit_build host|x64|x86 [cmake arguments...] [-- targets...]: without targets it builds all.
kit_build() {
  local name="$1" tree options=() targets=()
  shift
  while [ $# -gt 0 ] && [ "$1" != -- ]; do options+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  targets=("$@")
  tree="$kit_root/build/$name"
  kit_configure "$name" "${options[@]}" || return 1
  # Each compilation of this build appends its outcome to the log: the cache's share is counted there.
  rm -f "$tree/ccache-stats.log"
  CCACHE_STATSLOG="$tree/ccache-stats.log" cmake --build "$tree" -j "$(nproc)" ${targets[@]:+--target "${targets[@]}"} || return 1
  [ -f "$tree/ccache-stats.log" ] || return 0
  awk '/^(direct|preprocessed)_cache_hit$/ { hits++ } /^cache_miss$/ { misses++ }
    END { printf "ccache: %d of %d compilations came from the cache\n", hits, hits + misses }' "$tree/ccache-stats.log"
}

# kit_build_targets host|x64|x86 target...: builds only the named targets and what they link.
kit_build_targets() {
  local name="$1"
  shift
  kit_build "$name" -- "$@"
}
