#!/usr/bin/env bash
# Runs Holdara. For now this shows the stored snapshots of both brokers.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh >/dev/null
scripts/build.sh >/dev/null
exec "${HOLDARA_BUILD_DIR:-build}/src/cli/holdara-cli" show all "$@"
