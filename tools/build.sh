# Configures and builds one of the three build trees, compiling through ccache. Sourced by
# tools/test and tools/run.
# The cache stays in ccache's own folder (~/.cache/ccache unless CCACHE_DIR names another), so the
# next run on the same machine finds it. Paths under the checkout are hashed relative to it and the
# working folder is left out of the hash, so two checkouts of one commit share their hits (the debug
# information of a hit then names the folder of the checkout that compiled it first).

kit_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export CCACHE_BASEDIR="$kit_root"
export CCACHE_NOHASHDIR=1
# One commit's three trees take about 0.6 GB today: room for a few commits as the code grows.
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-6G}"

# kit_build host|x64|x86 [cmake arguments...]
kit_build() {
  local name="$1" toolchain=() before after hits calls
  shift
  case "$name" in
    x64) toolchain=(-DCMAKE_TOOLCHAIN_FILE="$kit_root/cmake/mingw-x86_64.cmake") ;;
    x86) toolchain=(-DCMAKE_TOOLCHAIN_FILE="$kit_root/cmake/mingw-i686.cmake") ;;
  esac
  cmake -S "$kit_root" -B "$kit_root/build/$name" -G Ninja "${toolchain[@]}" \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "$@" >/dev/null || return 1
  before="$(kit_ccache_counts)"
  cmake --build "$kit_root/build/$name" -j "$(nproc)" || return 1
  after="$(kit_ccache_counts)"
  read -r hits calls < <(echo "$before $after" | awk '{print $3 - $1, $4 - $2}')
  echo "ccache: $hits of $calls compilations came from the cache"
}

# Prints the cache's hits and its hits plus misses so far.
kit_ccache_counts() {
  ccache --print-stats 2>/dev/null | awk '
    $1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit" { hits += $2 }
    $1 == "cache_miss" { misses += $2 }
    END { print hits + 0, hits + misses }'
}
