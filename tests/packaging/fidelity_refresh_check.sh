#!/usr/bin/env bash
# Runs a Fidelity refresh with the holdara-cli of an installed tree against
# holdara-sim, HOLDARA_WEBVIEW unset: the program must find the tree's own web
# session helper, and without it must name the place it looked.
# usage: fidelity_refresh_check.sh BUILD_DIR PROGRAMS_DIR HELPER
# Needs the display and keyring of scripts/test-session.sh; clears the keyring.
set -euo pipefail
build_dir=$1
cli="$2/holdara-cli"
helper=$(realpath -m "$3")

[[ -n "${DISPLAY:-}" ]] || { echo "no display: run inside scripts/test-session.sh"; exit 1; }
work=$(realpath "$(mktemp -d -t holdara-refresh-XXXXXX)")
sim_pid=
cleanup() {
  if [[ -n "$sim_pid" ]]; then
    kill "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
  fi
  [[ -e "$work/helper" ]] && mv "$work/helper" "$helper"
  rm -rf "$work"
}
trap cleanup EXIT

"$build_dir/src/sim/holdara-sim" --port 0 >"$work/sim.out" 2>"$work/sim.err" &
sim_pid=$!
for _ in $(seq 100); do
  [[ -s "$work/sim.out" ]] && break
  sleep 0.1
done
base=$(head -n1 "$work/sim.out")
[[ "$base" == http://127.0.0.1:* ]] || { echo "holdara-sim gave no address:"; cat "$work/sim.err"; exit 1; }

unset HOLDARA_WEBVIEW
export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
export HOLDARA_GROUP_DIR="$work/group"
export HOLDARA_PUBLIC_API_BASE=$base HOLDARA_FIDELITY_BASE=$base HOLDARA_CHART_BASES="$base,$base"
export HOLDARA_DOWNLOAD_BASE=http://127.0.0.1:9
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"

# No stored session: the helper opens the simulated site, which asks for a sign-in.
"$cli" secret clear-all >/dev/null
if ! "$cli" refresh fidelity >"$work/refresh.out" 2>"$work/refresh.err"; then
  echo "the refresh failed:"
  cat "$work/refresh.out" "$work/refresh.err"
  exit 1
fi
if [[ "$(head -n1 "$work/refresh.out")" != "Fidelity (needsSignIn)"* ]]; then
  echo "the refresh did not reach the simulated site:"
  cat "$work/refresh.out" "$work/refresh.err"
  exit 1
fi

# Without the tree's helper nothing else stands in for it.
mv "$helper" "$work/helper"
if "$cli" refresh fidelity >"$work/missing.out" 2>"$work/missing.err"; then
  echo "the refresh succeeded without the helper:"
  cat "$work/missing.out"
  exit 1
fi
if ! grep -qF "not found at $helper." "$work/missing.err"; then
  echo "the missing helper is not named where it belongs ($helper):"
  cat "$work/missing.err"
  exit 1
fi
echo "a Fidelity refresh found $helper"
