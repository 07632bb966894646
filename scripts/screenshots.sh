#!/usr/bin/env bash
# Writes a PNG of every Holdara window that exists into docs/screenshots/:
# the drop-down, the main window, the sign-in window, both desktop panels (at
# font scale 1.0 and 1.4) and the widgets, each in a light and a dark palette.
# It runs against holdara-sim in a throw-away session (own home, D-Bus,
# keyring) on an Xvfb display with openbox and a tint2 panel as the tray host.
# Windows whose program is not built yet are skipped, and said so.
#
# The dark palette: Qt's GTK platform theme (qt6-gtk-platformtheme) takes its
# palette from the GTK theme, so GTK_THEME=Adwaita:dark gives the Fusion
# controls and the views' SystemPalette dark colours.
#
# usage: scripts/screenshots.sh [OUT_DIR]   (default docs/screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/session.sh

build_dir=${HOLDARA_BUILD_DIR:-build}
here=scripts/screenshots

if [[ "${1:-}" != "--inside" ]]; then
  out=$(realpath -m "${1:-docs/screenshots}")
  scripts/deps.sh >/dev/null
  scripts/build.sh >/dev/null
  mkdir -p "$out"
  export HOLDARA_SCREENSHOTS_OUT="$out"
  holdara_enter_private_session scripts/screenshots.sh
fi

out=$HOLDARA_SCREENSHOTS_OUT
holdara="$build_dir/src/app/holdara"
widgets="$build_dir/src/widgets/holdara-widgets"
export HOLDARA_GROUP_DIR="$HOME/group"
export QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME=gtk3 QT_QUICK_CONTROLS_STYLE=Fusion
export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

holdara_start_keyring
holdara_start_xvfb 1280x800
holdara_start_sim "$build_dir"
holdara_store_demo_secret "$build_dir"
"$build_dir/src/cli/holdara-cli" refresh public >/dev/null || true

# A calm desktop background instead of Xvfb's black, then the window manager and the panel.
convert -size 1280x800 gradient:'#5d7386-#2a3540' "$HOME/background.png"
display -window root "$HOME/background.png" >/dev/null 2>&1 || true  # sets it, yet ends with 1
openbox >/dev/null 2>&1 &
holdara_on_exit "kill $! 2>/dev/null"
tint2 -c "$here/tint2rc" >/dev/null 2>&1 &
holdara_on_exit "kill $! 2>/dev/null"
sleep 1

# Window titles name their pictures; a window without a known title is named
# after the step that opened it.
picture_name() {
  case "$1" in
    "Holdara") echo main ;;
    "Fidelity Sign In") echo sign-in ;;
    "Fidelity Positions") echo panel-fidelity ;;
    "Public Positions") echo panel-public ;;
    *) echo "$2" ;;  # the fallback
  esac
}

visible_windows() { xdotool search --onlyvisible --name '' 2>/dev/null | sort -u || true; }

shots=()
skipped=()

# Waits until a visible window that was not in BEFORE appears, lets it settle,
# then saves the new windows as NAME-SUFFIX.png. WHICH is "as:NAME" (the first
# new window, whatever its title) or "titled:GLOB" (every new window whose
# picture name from its title matches). Returns 1 when nothing was saved.
capture_new_windows() {
  local before=$1 suffix=$2 which=$3 new= _
  for _ in $(seq 100); do
    new=$(comm -13 <(echo "$before") <(visible_windows))
    [[ -n "$new" ]] && break
    sleep 0.1
  done
  [[ -n "$new" ]] || return 1
  sleep 3  # the first refresh against the simulator and the first frames
  local id name saved=1
  for id in $(comm -13 <(echo "$before") <(visible_windows)); do
    if [[ "$which" == as:* ]]; then
      name=${which#as:}
    else
      name=$(picture_name "$(xdotool getwindowname "$id" 2>/dev/null || true)" other)
      [[ "$name" == ${which#titled:} ]] || continue
    fi
    import -window "$id" "$out/$name-$suffix.png" || continue
    shots+=("$name-$suffix.png")
    saved=0
    [[ "$which" == as:* ]] && break
  done
  return $saved
}

set_panel_font_scale() {
  local file="$HOLDARA_GROUP_DIR/shared-defaults.ini"
  mkdir -p "$HOLDARA_GROUP_DIR"
  touch "$file"
  if grep -q '^panelFontScale=' "$file"; then
    sed -i "s/^panelFontScale=.*/panelFontScale=$1/" "$file"
  elif grep -q '^\[General\]' "$file"; then
    sed -i "/^\[General\]/a panelFontScale=$1" "$file"
  else
    printf '[General]\npanelFontScale=%s\n' "$1" >>"$file"
  fi
}

set_panels_shown() {
  local file="$XDG_CONFIG_HOME/zelmor/Holdara.conf"
  mkdir -p "$(dirname "$file")"
  grep -v -E '^(show(Fidelity|Public)Panel|showDesktopPanels)=' "$file" 2>/dev/null >"$file.new" || true
  mv "$file.new" "$file"
  grep -q '^\[General\]' "$file" || printf '[General]\n' >>"$file"
  sed -i "/^\[General\]/a showFidelityPanel=$1\nshowPublicPanel=$1\nshowDesktopPanels=$1" "$file"
}

holdara_pid=
start_holdara() {
  "$holdara" >>"$HOME/holdara.log" 2>&1 &
  holdara_pid=$!
  sleep 3  # tray registration; "main" opens instead when no tray host answers
}
stop_holdara() {
  kill "$holdara_pid" 2>/dev/null || true
  wait "$holdara_pid" 2>/dev/null || true
  holdara_pid=
  sleep 0.5
}
holdara_on_exit 'stop_holdara'

# Shows the drop-down: a click on the tray icon (the holdara window a few
# pixels wide, embedded in tint2), else a second launch, which activates the
# running instance.
show_drop_down() {
  local id w h
  for id in $(xdotool search --onlyvisible --pid "$holdara_pid" 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$id" | grep -E '^(WIDTH|HEIGHT)=' | tr 'A-Z' 'a-z' |
      sed 's/width/w/;s/height/h/')"
    if ((w <= 48 && h <= 48)); then
      xdotool mousemove --window "$id" $((w / 2)) $((h / 2)) click 1
      return
    fi
  done
  activate_holdara
}

# A second launch hands its request to the running instance and ends.
activate_holdara() {
  timeout 10 "$holdara" "$@" >>"$HOME/holdara.log" 2>&1 || true
}

shoot_theme() {
  local theme=$1 before
  export GTK_THEME=$2
  echo "== $theme"
  # The drop-down, the desktop with it, the main window and the sign-in window,
  # with the panels off so that nothing takes the drop-down's focus.
  set_panel_font_scale 1.0
  set_panels_shown false
  start_holdara
  before=$(visible_windows)
  show_drop_down
  if capture_new_windows "$before" "$theme" as:dropdown; then
    import -window root "$out/desktop-$theme.png" && shots+=("desktop-$theme.png")
  else
    skipped+=("drop-down ($theme): no window appeared after the tray click")
  fi
  xdotool key Escape || true
  before=$(visible_windows)
  activate_holdara --settings
  capture_new_windows "$before" "$theme" titled:main ||
    skipped+=("main ($theme): holdara --settings opened no window")
  before=$(visible_windows)
  if /usr/bin/python3 "$here/press_button.py" holdara "Sign in to Fidelity…"; then
    capture_new_windows "$before" "$theme" titled:sign-in ||
      skipped+=("sign-in ($theme): no window after pressing the button")
  else
    skipped+=("sign-in ($theme): no \"Sign in to Fidelity…\" button in the accessibility tree")
  fi
  stop_holdara

  # The panels at the default and the largest font scale; the drop-down's
  # start-up task opens the panels the user left open.
  local scale
  for scale in 1.0 1.4; do
    set_panel_font_scale "$scale"
    set_panels_shown true
    start_holdara
    before=$(visible_windows)
    show_drop_down
    capture_new_windows "$before" "$theme-$scale" 'titled:panel-*' ||
      skipped+=("panels ($theme, font scale $scale): none opened")
    stop_holdara
  done

  # The widgets: the gallery window and rendered previews.
  if [[ -x "$widgets" ]]; then
    local kind family
    for kind in FidelityPositionsWidget PublicPositionsWidget; do
      for family in medium large; do
        if "$widgets" --render "$kind" --family "$family" --out "$out/widget-$kind-$family-$theme.png" \
          >>"$HOME/widgets.log" 2>&1; then
          shots+=("widget-$kind-$family-$theme.png")
        else
          skipped+=("widget $kind $family ($theme): --render failed")
        fi
      done
    done
    before=$(visible_windows)
    "$widgets" --gallery >>"$HOME/widgets.log" 2>&1 &
    local gallery=$!
    capture_new_windows "$before" "$theme" as:widget-gallery ||
      skipped+=("widget gallery ($theme): no window")
    kill "$gallery" 2>/dev/null || true
    wait "$gallery" 2>/dev/null || true
  else
    skipped+=("widgets ($theme): holdara-widgets is not built")
  fi
}

shoot_theme light Adwaita
shoot_theme dark Adwaita:dark

echo "Wrote into $out:"
printf '  %s\n' "${shots[@]}"
if ((${#skipped[@]})); then
  echo "Skipped:"
  printf '  %s\n' "${skipped[@]}"
fi
