#!/usr/bin/env bash
# Runs a command inside a throw-away desktop session: its own home and XDG
# folders, a private D-Bus session bus with gnome-keyring unlocked (secrets
# component), and an Xvfb display. Nothing of the user's own session is used.
set -euo pipefail
source "$(dirname "$0")/lib/session.sh"

if [[ "${1:-}" != "--inside" ]]; then
  export HOLDARA_NO_ACTIVATED_NOTIFICATIONS=1
  holdara_enter_private_session "$0" "$@"
fi
shift

holdara_start_keyring
holdara_start_xvfb
"$@"
