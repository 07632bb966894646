#!/usr/bin/env bash
# Configures and builds Holdara into build/ (RelWithDebInfo unless
# CMAKE_BUILD_TYPE says otherwise). Extra arguments go to the configure step.
# HOLDARA_BUILD_TARGETS (space-separated) builds only those targets and what
# they need, e.g. the programs the demo runs.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${HOLDARA_BUILD_DIR:-build}
# Let ccache share objects between checkouts in different folders.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
build_type=${CMAKE_BUILD_TYPE:-RelWithDebInfo}
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)

if [[ ! -f "$build_dir/CMakeCache.txt" ]]; then
  cmake -S . -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE="$build_type" "$@"
elif (($#)); then
  cmake -S . -B "$build_dir" "$@"
fi
targets=()
for target in ${HOLDARA_BUILD_TARGETS:-}; do targets+=(--target "$target"); done
cmake --build "$build_dir" --parallel "$(nproc)" "${targets[@]}"
