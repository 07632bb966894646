#!/usr/bin/env bash
# Installs the build into a temporary prefix, checks the installed files and
# starts the installed holdara once in a fresh profile: its first launch must
# register a login item whose entry starts that installed program. The
# installed holdara-cli then refreshes Fidelity with the installed helper.
# usage: install_tree_test.sh BUILD_DIR INSTALLED_FILES
set -euo pipefail
build_dir=$1
list=$2
here=$(dirname "$0")

work=$(realpath "$(mktemp -d -t holdara-install-XXXXXX)")
holdara_pid=
cleanup() {
  if [[ -n "$holdara_pid" ]]; then
    kill "$holdara_pid" 2>/dev/null || true
    wait "$holdara_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

prefix="$work/prefix"
cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log"

missing=0
while read -r path; do
  [[ -z "$path" || -f "$prefix/$path" ]] && continue
  echo "not installed: $path"
  missing=1
done <"$list"
((missing == 0)) || exit 1
for program in bin/holdara bin/holdara-cli "$(grep -m1 holdara-webview "$list")" \
               "$(grep -m1 holdara-search "$list")"; do
  [[ -x "$prefix/$program" ]] || { echo "not executable: $program"; exit 1; }
done
desktop-file-validate "$prefix/share/applications/com.zelmor.Holdara.desktop"
desktop-file-validate "$prefix/share/krunner/dbusplugins/com.zelmor.Holdara.desktop"
# D-Bus starts each service by the absolute path of the installed program.
for service in com.zelmor.Holdara com.zelmor.Holdara.SearchProvider; do
  file="$prefix/share/dbus-1/services/$service.service"
  grep -qxF "Name=$service" "$file" || { echo "$file names another service"; exit 1; }
  exec_path=$(sed -n 's/^Exec=//p' "$file")
  [[ "$exec_path" == "$prefix"/* && -x "$exec_path" ]] || { echo "$file starts $exec_path"; exit 1; }
done
provider="$prefix/share/gnome-shell/search-providers/com.zelmor.Holdara.search-provider.ini"
for line in DesktopId=com.zelmor.Holdara.desktop BusName=com.zelmor.Holdara.SearchProvider \
            ObjectPath=/com/zelmor/Holdara/SearchProvider Version=2; do
  grep -qxF "$line" "$provider" || { echo "$provider lacks $line"; exit 1; }
done

[[ -n "${DISPLAY:-}" ]] || { echo "no display: run inside scripts/test-session.sh"; exit 1; }
export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
export HOLDARA_GROUP_DIR="$work/group"
# Once a window shows, the program refreshes and checks for updates: every
# remote host points at a closed loopback port.
closed=http://127.0.0.1:9
export HOLDARA_PUBLIC_API_BASE=$closed HOLDARA_FIDELITY_BASE=$closed
export HOLDARA_CHART_BASES="$closed,$closed" HOLDARA_DOWNLOAD_BASE=$closed
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
entry="$XDG_CONFIG_HOME/autostart/com.zelmor.Holdara.desktop"

"$prefix/bin/holdara" >"$work/holdara.log" 2>&1 &
holdara_pid=$!
for _ in $(seq 200); do
  [[ -s "$entry" ]] && break
  if ! kill -0 "$holdara_pid" 2>/dev/null; then
    echo "the installed holdara ended before registering its login item:"
    cat "$work/holdara.log"
    exit 1
  fi
  sleep 0.1
done
[[ -s "$entry" ]] || { echo "no login item after 20 s"; exit 1; }

exec_value=$(sed -n 's/^Exec=//p' "$entry")
if [[ "$exec_value" != "$prefix/bin/holdara --autostart" ]]; then
  echo "the login item starts '$exec_value', not the installed $prefix/bin/holdara --autostart"
  exit 1
fi
desktop-file-validate "$entry"
echo "installed files present; login item starts $exec_value"

"$here/fidelity_refresh_check.sh" "$build_dir" "$prefix/bin" \
  "$prefix/$(grep -m1 holdara-webview "$list")"
