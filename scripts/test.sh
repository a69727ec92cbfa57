#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs the whole test suite:
# unit, randomised, end-to-end and packaging tests; the unit and randomised tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer; clang-tidy over our own sources.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --test
jobs=$(nproc)

echo "== Build (warnings are errors) and test"
cmake -S . -B build-ci -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGIFTBOARD_WERROR=ON
cmake --build build-ci -j "$jobs"
ctest --test-dir build-ci --output-on-failure -j "$jobs"

echo "== Unit and randomised tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGIFTBOARD_WERROR=ON \
    -DGIFTBOARD_SANITIZE=ON -DGIFTBOARD_BENCHMARKS=OFF
cmake --build build-asan -j "$jobs"
ctest --test-dir build-asan --output-on-failure -j "$jobs" -L unit

echo "== clang-tidy"
scripts/clang-tidy.sh build-ci
