#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs the whole test suite:
# unit, randomised, end-to-end and packaging tests; the unit and randomised tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer; clang-tidy over our own sources; then the
# Windows build and its tests under Wine (scripts/windows.sh). Every build is a preset of
# CMakePresets.json.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --test

echo "== Build (warnings are errors) and test"
cmake --preset ci
cmake --build --preset ci
ctest --preset ci

echo "== Unit and randomised tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset asan
cmake --build --preset asan
ctest --preset asan

echo "== clang-tidy"
scripts/clang-tidy.sh

echo "== Windows"
scripts/windows.sh
