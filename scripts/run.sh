#!/usr/bin/env bash
# Installs what is missing, builds the program (preset "release") and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --workflow --preset release
exec build-release/src/giftboard "$@"
