#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test inside a private test
# session (keyring, D-Bus, display). Exits non-zero on any failure. Tests run
# one at a time: they share the one keyring of the session.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
scripts/build.sh
scripts/test-session.sh ctest --test-dir "${HOLDARA_BUILD_DIR:-build}" --output-on-failure \
  --timeout 600
