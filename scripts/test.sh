#!/usr/bin/env bash
# Builds and runs every test twice: an optimised build with warnings as errors
# (build/), then an AddressSanitizer + UndefinedBehaviorSanitizer build (build-asan/);
# then fuzzes the topography readers for a minute (build-fuzz/).
# Exits non-zero on the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

jobs=${VORN_JOBS:-2}

source scripts/configure.sh

echo "== Release build (build/)"
configure . build -DCMAKE_BUILD_TYPE=Release -DVORN_WERROR=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== Sanitizer build (build-asan/)"
configure . build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
    -DVORN_SANITIZE=ON -DVORN_WERROR=ON -DVORN_BUILD_BENCH=OFF -DVORN_CHECK_TRIANGULATOR=ON
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1} \
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
    ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== Fuzzing the topography readers (build-fuzz/)"
bash scripts/fuzz.sh 60

echo "== all tests passed"
