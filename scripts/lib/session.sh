# Throw-away sessions for the tests, the demo and the screenshots; sourced by
# scripts/test-session.sh, scripts/run.sh and scripts/screenshots.sh.
#
# A session has its own home and XDG folders (so Holdara's settings, shared
# folder and web data live there), its own D-Bus session bus, a gnome-keyring
# on that bus unlocked with a throw-away password, and optionally an Xvfb
# display. Nothing of the user's own session is read or written, except the
# display the demo is asked to show itself on.

# Commands run in reverse order when the shell exits, also on Ctrl+C or kill.
holdara_cleanups=()
holdara_on_exit() {
  holdara_cleanups+=("$1")
  trap holdara_run_cleanups EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
}
holdara_run_cleanups() {
  local i
  for ((i = ${#holdara_cleanups[@]} - 1; i >= 0; i--)); do eval "${holdara_cleanups[i]}" || true; done
}

# Keeps the user's display reachable once HOME and XDG_RUNTIME_DIR change: the
# X authority file is found through HOME and a Wayland socket name through
# XDG_RUNTIME_DIR, so both are made absolute first.
holdara_keep_display() {
  if [[ -n "${DISPLAY:-}" && -z "${XAUTHORITY:-}" && -f "$HOME/.Xauthority" ]]; then
    export XAUTHORITY="$HOME/.Xauthority"
  fi
  if [[ -n "${WAYLAND_DISPLAY:-}" && "$WAYLAND_DISPLAY" != /* ]]; then
    export WAYLAND_DISPLAY="${XDG_RUNTIME_DIR:-/run/user/$(id -u)}/$WAYLAND_DISPLAY"
  fi
}

# Runs SCRIPT --inside ARGS... on a private bus in a fresh profile and exits
# with its status; the profile is removed afterwards.
holdara_enter_private_session() {
  local script=$1
  shift
  local root
  root=$(mktemp -d -t holdara-session-XXXXXX)
  export HOME="$root/home"
  export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
  export XDG_CACHE_HOME="$HOME/.cache" XDG_RUNTIME_DIR="$root/run"
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  if [[ -n "${HOLDARA_NO_ACTIVATED_NOTIFICATIONS:-}" ]]; then
    # A desktop installed here (Xfce, Plasma) would have the bus start its
    # notification server for the first notice; tests bring their own or none.
    # The bus reads the profile's own service folder first.
    mkdir -p "$XDG_DATA_HOME/dbus-1/services"
    printf '[D-BUS Service]\nName=org.freedesktop.Notifications\nExec=/bin/false\n' \
      >"$XDG_DATA_HOME/dbus-1/services/org.freedesktop.Notifications.service"
  fi
  unset HOLDARA_GROUP_DIR HOLDARA_PUBLIC_API_BASE HOLDARA_FIDELITY_BASE HOLDARA_CHART_BASES \
    HOLDARA_DOWNLOAD_BASE HOLDARA_WEBVIEW
  export LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8
  holdara_on_exit "rm -rf '$root'"
  local rc=0
  dbus-run-session -- "$script" --inside "$@" || rc=$?
  exit "$rc"
}

# Inside the private bus: the keyring, its login keyring created and unlocked.
holdara_start_keyring() {
  eval "$(printf 'holdara-test' | gnome-keyring-daemon --unlock --components=secrets)"
  export GNOME_KEYRING_CONTROL SSH_AUTH_SOCK 2>/dev/null || true
}

# An Xvfb display (the first free one from :99 upwards) of the given size.
holdara_start_xvfb() {
  local size=${1:-1280x1024} display=99
  while [[ -e "/tmp/.X11-unix/X$display" || -e "/tmp/.X$display-lock" ]]; do display=$((display + 1)); done
  Xvfb ":$display" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
  holdara_on_exit "kill $! 2>/dev/null"
  local _
  for _ in $(seq 50); do
    [[ -e "/tmp/.X11-unix/X$display" ]] && break
    sleep 0.1
  done
  export DISPLAY=":$display"
  unset WAYLAND_DISPLAY
}

# Starts holdara-sim on a free loopback port and points Holdara at it.
holdara_start_sim() {
  local build_dir=$1 out
  out=$(mktemp)
  "$build_dir/src/sim/holdara-sim" --port 0 >"$out" &
  local sim_pid=$! _
  holdara_on_exit "kill $sim_pid 2>/dev/null; rm -f '$out'"
  for _ in $(seq 100); do
    [[ -s "$out" ]] && break
    kill -0 "$sim_pid" 2>/dev/null || { echo "holdara-sim did not start" >&2; return 1; }
    sleep 0.1
  done
  local base
  base=$(head -n 1 "$out")
  [[ "$base" == http://127.0.0.1:* ]] || { echo "holdara-sim gave no address" >&2; return 1; }
  export HOLDARA_PUBLIC_API_BASE="$base" HOLDARA_FIDELITY_BASE="$base"
  export HOLDARA_CHART_BASES="$base,$base" HOLDARA_DOWNLOAD_BASE="$base"
  HOLDARA_WEBVIEW="$(realpath "$build_dir")/src/webview/holdara-webview"
  export HOLDARA_WEBVIEW
  HOLDARA_SIM_BASE=$base
}

# The simulated broker's demo API secret, stored as a user stores theirs.
holdara_store_demo_secret() {
  local build_dir=$1
  printf 'demo-secret\n' | "$build_dir/src/cli/holdara-cli" secret set-public >/dev/null
}

# Signs in to the simulated Fidelity site (holdara_start_sim) and stores its
# cookies in the keyring as the sign-in window would.
holdara_sign_in_demo_fidelity() {
  /usr/bin/python3 - "$HOLDARA_FIDELITY_BASE" <<'PY' |
import json, sys, urllib.error, urllib.parse, urllib.request
base = sys.argv[1]
class Stay(urllib.request.HTTPRedirectHandler):
    def redirect_request(self, *args, **kwargs):
        return None
form = urllib.parse.urlencode({"username": "demo", "password": "demo"}).encode()
try:
    answer = urllib.request.build_opener(Stay).open(base + "/prgw/digital/login/submit", form, 10)
except urllib.error.HTTPError as redirect:
    answer = redirect
host = urllib.parse.urlparse(base).hostname
records = [{"properties": {"Name": name, "Value": rest.split(";", 1)[0], "Domain": host,
                           "Path": "/", "Secure": "FALSE"}}
           for name, _, rest in (h.partition("=") for h in answer.headers.get_all("Set-Cookie") or [])]
print(json.dumps(records), end="")
PY
    secret-tool store --label=com.zelmor.Holdara/fidelity.cookies user fidelity.cookies \
      server com.zelmor.Holdara type plaintext
}
