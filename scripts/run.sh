#!/usr/bin/env bash
# Runs Holdara, building it first when needed.
#   scripts/run.sh [holdara options]
#       starts the desktop application with your own profile (without a
#       display: shows your stored snapshots with holdara-cli);
#   scripts/run.sh --demo
#       starts it against the simulated brokers (holdara-sim) in a throw-away
#       profile: its own home and XDG folders, settings, shared folder, D-Bus
#       session and keyring, on your display. Your own data and secrets are
#       never touched. Without a display it prints the demo's snapshots.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/session.sh

build_dir=${HOLDARA_BUILD_DIR:-build}
# What running needs: the programs, not the tests and benchmarks.
export HOLDARA_BUILD_TARGETS="holdara holdara-cli holdara-webview holdara-widgets holdara-search holdara-sim"
holdara="$build_dir/src/app/holdara"
cli="$build_dir/src/cli/holdara-cli"

has_display() { [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; }

# Qt and the web helper place their windows only on X11, so XWayland is preferred.
choose_platform() {
  if [[ -n "${DISPLAY:-}" ]]; then
    export QT_QPA_PLATFORM=xcb
  else
    export QT_QPA_PLATFORM=wayland
  fi
}

case "${1:-}" in
  --demo)
    shift
    (($# == 0)) || { echo "usage: scripts/run.sh --demo" >&2; exit 2; }
    scripts/deps.sh >/dev/null
    scripts/build.sh >/dev/null
    holdara_keep_display
    holdara_enter_private_session scripts/run.sh
    ;;
  --inside)
    # In the throw-away profile on its private bus (see --demo).
    holdara_start_keyring
    holdara_start_sim "$build_dir"
    holdara_store_demo_secret "$build_dir"
    if ! has_display; then
      echo "No display: the demo's snapshots as the command-line tool shows them."
      echo "Demo profile in $HOME (removed when the demo ends), simulated brokers at $HOLDARA_SIM_BASE"
      "$cli" refresh public >/dev/null || true
      echo
      "$cli" show all
      exit 0
    fi
    choose_platform
    echo "Holdara demo: simulated brokers at $HOLDARA_SIM_BASE, throw-away profile in $HOME."
    echo "Quit from the tray menu or the window, or press Ctrl+C here; the profile is then removed."
    "$holdara"
    ;;
  *)
    scripts/deps.sh >/dev/null
    scripts/build.sh >/dev/null
    if ! has_display; then
      echo "No display: your stored snapshots as the command-line tool shows them." >&2
      exec "$cli" show all
    fi
    choose_platform
    exec "$holdara" "$@"
    ;;
esac
