#!/usr/bin/env bash
# Builds the topography reader fuzzer and the mesh reader fuzzer with clang in
# build-fuzz/ and runs them for a bounded time in all (default 60 s, half each),
# starting from the seeds in tests/data/fuzz-corpus/ and tests/data/fuzz-corpus-mesh/.
# Inputs they find go to build-fuzz/corpus/ and build-fuzz/corpus-mesh/; a failing
# input is saved as build-fuzz/crash-* (or leak-*, timeout-*) and the script exits
# non-zero.
#   bash scripts/fuzz.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
jobs=${VORN_JOBS:-2}
cxx=${VORN_FUZZ_CXX:-clang++-14}

source scripts/configure.sh
configure fuzz build-fuzz -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g"
cmake --build build-fuzz -j "$jobs"

mkdir -p build-fuzz/corpus build-fuzz/corpus-mesh
topo_seconds=$(( (seconds + 1) / 2 ))
mesh_seconds=$(( seconds - topo_seconds > 0 ? seconds - topo_seconds : 1 ))
echo "== fuzzing the topography readers for ${topo_seconds} s"
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} \
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
    build-fuzz/topo_reader_fuzz -max_total_time="$topo_seconds" -max_len=4096 -timeout=10 \
    -rss_limit_mb=2048 -dict=fuzz/topo.dict -artifact_prefix=build-fuzz/ -print_final_stats=1 \
    build-fuzz/corpus tests/data/fuzz-corpus
echo "== fuzzing the mesh and model input readers for ${mesh_seconds} s"
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} \
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
    build-fuzz/mesh_reader_fuzz -max_total_time="$mesh_seconds" -max_len=4096 -timeout=10 \
    -rss_limit_mb=2048 -dict=fuzz/topo.dict -artifact_prefix=build-fuzz/ -print_final_stats=1 \
    build-fuzz/corpus-mesh tests/data/fuzz-corpus-mesh
