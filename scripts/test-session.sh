#!/usr/bin/env bash
# Runs a command inside a throw-away desktop session: its own home and XDG
# folders, a private D-Bus session bus with gnome-keyring unlocked (secrets
# component), and an Xvfb display. Nothing of the user's own session is used.
set -euo pipefail

if [[ "${1:-}" != "--inside" ]]; then
  session_root=$(mktemp -d -t holdara-test-XXXXXX)
  trap 'rm -rf "$session_root"' EXIT
  export HOME="$session_root/home"
  export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
  export XDG_CACHE_HOME="$HOME/.cache" XDG_RUNTIME_DIR="$session_root/run"
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  unset HOLDARA_GROUP_DIR HOLDARA_PUBLIC_API_BASE HOLDARA_FIDELITY_BASE HOLDARA_CHART_BASES HOLDARA_DOWNLOAD_BASE
  export LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8
  set +e
  dbus-run-session -- "$0" --inside "$@"
  rc=$?
  exit $rc
fi
shift

# The keyring: an empty login password unlocks (and first creates) it.
eval "$(printf 'holdara-test' | gnome-keyring-daemon --unlock --components=secrets)"
export GNOME_KEYRING_CONTROL SSH_AUTH_SOCK 2>/dev/null || true

# The display: the first free one from :99 upwards.
display=99
while [[ -e "/tmp/.X11-unix/X$display" || -e "/tmp/.X$display-lock" ]]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  [[ -e "/tmp/.X11-unix/X$display" ]] && break
  sleep 0.1
done
export DISPLAY=":$display"
unset WAYLAND_DISPLAY

"$@"
