#!/usr/bin/env bash
# The whole test run, as CI runs it: installs what is missing, then the workflows of
# CMakePresets.json: the Linux build with warnings as errors and every test; the unit tests again
# under AddressSanitizer and UndefinedBehaviorSanitizer; clang-tidy over our sources; and the
# Windows build with its tests under Wine (scripts/windows.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --test --release

for workflow in ci asan clang-tidy; do
    echo "== Workflow $workflow"
    cmake --workflow --preset "$workflow"
done

echo "== Windows"
scripts/windows.sh
