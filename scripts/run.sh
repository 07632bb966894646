#!/usr/bin/env bash
# Runs Holdara. Until the desktop application exists:
#   scripts/run.sh [--json]
#       shows the stored snapshots of the brokers;
#   scripts/run.sh --demo
#       runs against the simulated brokers (holdara-sim) in a throw-away
#       profile: its own home and XDG folders, settings, app group, D-Bus
#       session and keyring. Your own data and secrets are never touched.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${HOLDARA_BUILD_DIR:-build}
cli="$build_dir/src/cli/holdara-cli"

case "${1:-}" in
  --demo)
    shift
    (($# == 0)) || { echo "usage: scripts/run.sh --demo" >&2; exit 2; }
    scripts/deps.sh >/dev/null
    scripts/build.sh >/dev/null
    # The private session (keyring, bus, home) is the test session's.
    exec scripts/test-session.sh scripts/run.sh --demo-inside
    ;;
  --demo-inside)
    sim_out=$(mktemp)
    "$build_dir/src/sim/holdara-sim" --port 0 >"$sim_out" &
    sim_pid=$!
    trap 'kill "$sim_pid" 2>/dev/null || true; rm -f "$sim_out"' EXIT
    for _ in $(seq 100); do
      [[ -s "$sim_out" ]] && break
      kill -0 "$sim_pid" 2>/dev/null || { echo "holdara-sim did not start" >&2; exit 1; }
      sleep 0.1
    done
    base=$(head -n 1 "$sim_out")
    [[ "$base" == http://127.0.0.1:* ]] || { echo "holdara-sim gave no address" >&2; exit 1; }
    export HOLDARA_PUBLIC_API_BASE="$base" HOLDARA_FIDELITY_BASE="$base"
    export HOLDARA_CHART_BASES="$base,$base" HOLDARA_DOWNLOAD_BASE="$base"
    export HOLDARA_WEBVIEW="$PWD/$build_dir/src/webview/holdara-webview"

    echo "Demo profile in $HOME (removed when the demo ends), simulated brokers at $base"
    # The simulated broker's demo API secret, stored as a user would store theirs.
    printf 'demo-secret\n' | "$cli" secret set-public >/dev/null
    "$cli" refresh public >/dev/null || true
    echo
    "$cli" show all
    ;;
  *)
    scripts/deps.sh >/dev/null
    scripts/build.sh >/dev/null
    exec "$cli" show all "$@"
    ;;
esac
