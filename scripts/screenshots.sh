#!/usr/bin/env bash
# Writes a PNG of every Holdara window that exists into docs/screenshots/:
# the drop-down, the main window, the sign-in window, both desktop panels (at
# font scale 1.0 and 1.4) and the widgets (the Public ones at 1.4 too), each in
# a light and a dark palette, over six weeks of value history so that the
# panels and the large widget chart it, and each surface that shows figures
# once more with "Hide amounts" on.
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
# Six weeks of value history for the charts: a refresh every few days
# (faketime), then each record's total moved a little, since the simulated
# prices never change.
for days_ago in 42 38 35 31 28 24 21 17 14 10 7 5 3 2 1; do
  FAKETIME="@$(date -u -d "$days_ago days ago" '+%F') 15:00:00" DONT_FAKE_MONOTONIC=1 TZ=UTC \
    LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1 \
    "$build_dir/src/cli/holdara-cli" refresh public >/dev/null 2>&1 || true
done
python3 - "$HOLDARA_GROUP_DIR/history.sqlite" <<'PY' || true
import math, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
rows = db.execute("SELECT id FROM records ORDER BY at").fetchall()
for n, (record,) in enumerate(rows):
    db.execute("UPDATE records SET total = total * ? WHERE id = ?",
               (0.93 + 0.004 * n + 0.02 * math.sin(n * 1.3), record))
db.commit()
PY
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

# Visible windows at least 100 pixels wide and high (not tray icons, not frame
# parts), of one process when a pid is given.
visible_windows() {
  local id
  for id in $(xdotool search --onlyvisible ${1:+--pid "$1"} --name '' 2>/dev/null || true); do
    WIDTH=0 HEIGHT=0
    eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null | grep -E '^(WIDTH|HEIGHT)=')" || continue
    if ((WIDTH >= 100 && HEIGHT >= 100)); then echo "$id"; fi
  done | sort -u
}

shots=()
skipped=()

# Saves a window as NAME-SUFFIX.png, after letting it settle (the first refresh
# against the simulator, the first frames). A picture of one colour is a
# placeholder window whose view has not landed: it is dropped and reported.
save_window() {
  sleep "${4:-3}"
  local file="$out/$2-$3.png" try
  # A window caught before its next frame has landed shows black (nothing
  # drawn yet) over a large part of it: it is taken again a little later.
  for try in 1 2 3; do
    import -window "$1" "$file" || return 1
    [[ "$(convert "$file" -fill white +opaque black -format '%[fx:mean > 0.8]' info:)" == 1 ]] && break
    sleep 2
  done
  if [[ "$(convert "$file" -format '%k' info:)" == 1 ]]; then
    rm -f "$file"
    skipped+=("$2-$3: the window is empty (a placeholder until its view lands)")
    return 0
  fi
  shots+=("$2-$3.png")
}

# The drop-down has no title: it is the first window of process PID that shows
# up after the tray click, beyond those in BEFORE. Returns 1 when none did.
capture_new_window() {
  local pid=$1 before=$2 name=$3 suffix=$4 new= _
  for _ in $(seq 100); do
    new=$(comm -13 <(echo "$before") <(visible_windows "$pid") | head -n 1)
    [[ -n "$new" ]] && break
    sleep 0.1
  done
  # The first refresh (both brokers) ends before the picture is taken.
  [[ -n "$new" ]] && save_window "$new" "$name" "$suffix" 12
}

# Waits until WANT visible windows have picture names (from their titles)
# matching GLOB, or 10 s, then saves those there are. Returns 1 when none.
capture_titled() {
  local glob=$1 suffix=$2 want=${3:-1} found=() id _
  for _ in $(seq 100); do
    found=()
    for id in $(visible_windows); do
      [[ "$(picture_name "$(xdotool getwindowname "$id" 2>/dev/null || true)" other)" == $glob ]] &&
        found+=("$id")
    done
    ((${#found[@]} >= want)) && break
    sleep 0.1
  done
  ((${#found[@]})) || return 1
  sleep 3
  for id in "${found[@]}"; do
    save_window "$id" "$(picture_name "$(xdotool getwindowname "$id")" other)" "$suffix"
  done
}

# Sets KEY=VALUE in the shared defaults that every program reads.
set_shared_default() {
  local file="$HOLDARA_GROUP_DIR/shared-defaults.ini"
  mkdir -p "$HOLDARA_GROUP_DIR"
  touch "$file"
  if grep -q "^$1=" "$file"; then
    sed -i "s/^$1=.*/$1=$2/" "$file"
  elif grep -q '^\[General\]' "$file"; then
    sed -i "/^\[General\]/a $1=$2" "$file"
  else
    printf '[General]\n%s=%s\n' "$1" "$2" >>"$file"
  fi
}

set_panel_font_scale() {
  set_shared_default panelFontScale "$1"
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

# Puts the drop-down (the untitled window of holdara) away with Escape, so
# that it covers nothing taken next.
hide_drop_down() {
  local id
  for id in $(visible_windows "$holdara_pid"); do
    if [[ -z "$(xdotool getwindowname "$id" 2>/dev/null)" ]]; then
      timeout 5 xdotool windowactivate --sync "$id" key Escape 2>/dev/null || true
    fi
  done
}

# A second launch hands its request to the running instance and ends.
activate_holdara() {
  timeout 10 "$holdara" "$@" >>"$HOME/holdara.log" 2>&1 || true
}

# Starts holdara, opens its drop-down and saves it as dropdown-SUFFIX; returns 1,
# and says so, when no window appeared.
capture_drop_down() {
  local suffix=$1 before
  start_holdara
  before=$(visible_windows "$holdara_pid")
  show_drop_down
  capture_new_window "$holdara_pid" "$before" dropdown "$suffix" && return 0
  skipped+=("drop-down ($suffix): no window appeared after the tray click")
  return 1
}

shoot_theme() {
  local theme=$1
  export GTK_THEME=$2
  echo "== $theme"
  # The drop-down, the desktop with it, the main window and the sign-in window,
  # with the panels off so that nothing takes the drop-down's focus.
  set_panel_font_scale 1.0
  set_panels_shown false
  if capture_drop_down "$theme"; then
    import -window root "$out/desktop-$theme.png" && shots+=("desktop-$theme.png")
  fi
  xdotool key Escape || true
  activate_holdara --settings
  capture_titled main "$theme" ||
    skipped+=("main ($theme): holdara --settings opened no window")
  if /usr/bin/python3 "$here/press_button.py" holdara "Sign in to Fidelity…"; then
    capture_titled sign-in "$theme" ||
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
    show_drop_down
    sleep 2
    hide_drop_down
    capture_titled 'panel-*' "$theme-$scale" 2 ||
      skipped+=("panels ($theme, font scale $scale): none opened")
    stop_holdara
  done

  # The widgets: the gallery window and rendered previews, at the default font scale.
  set_panel_font_scale 1.0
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
    # And at the largest font scale, where a column gives way rather than figures being cut.
    set_panel_font_scale 1.4
    for family in medium large; do
      if "$widgets" --render PublicPositionsWidget --family "$family" \
        --out "$out/widget-PublicPositionsWidget-$family-$theme-1.4.png" >>"$HOME/widgets.log" 2>&1; then
        shots+=("widget-PublicPositionsWidget-$family-$theme-1.4.png")
      else
        skipped+=("widget PublicPositionsWidget $family ($theme, font scale 1.4): --render failed")
      fi
    done
    set_panel_font_scale 1.0
    "$widgets" --gallery >>"$HOME/widgets.log" 2>&1 &
    local gallery=$!
    capture_new_window "$gallery" "" widget-gallery "$theme" ||
      skipped+=("widget gallery ($theme): no window")
    kill "$gallery" 2>/dev/null || true
    wait "$gallery" 2>/dev/null || true
  else
    skipped+=("widgets ($theme): holdara-widgets is not built")
  fi
}

# Every surface that shows figures with "Hide amounts" on, in the light palette.
shoot_private() {
  local suffix=light-private
  export GTK_THEME=Adwaita
  echo "== $suffix"
  set_shared_default privacyMode amounts
  set_panel_font_scale 1.0
  set_panels_shown false
  capture_drop_down "$suffix" || true
  xdotool key Escape || true
  activate_holdara --settings
  capture_titled main "$suffix" || skipped+=("main ($suffix): holdara --settings opened no window")
  stop_holdara

  set_panels_shown true
  start_holdara
  show_drop_down
  sleep 2
  hide_drop_down
  capture_titled 'panel-*' "$suffix" 2 || skipped+=("panels ($suffix): none opened")
  stop_holdara

  if [[ -x "$widgets" ]]; then
    "$widgets" --render PublicPositionsWidget --family large \
      --out "$out/widget-PublicPositionsWidget-large-$suffix.png" >>"$HOME/widgets.log" 2>&1 &&
      shots+=("widget-PublicPositionsWidget-large-$suffix.png") ||
      skipped+=("widget ($suffix): --render failed")
  fi
  set_shared_default privacyMode off
}

# Both brokers signed in: the drop-down with their sum above the cards.
shoot_both_brokers() {
  local suffix=light-both-brokers
  export GTK_THEME=Adwaita
  echo "== $suffix"
  holdara_sign_in_demo_fidelity
  set_panels_shown false
  capture_drop_down "$suffix" || true
  stop_holdara
}

shoot_theme light Adwaita
shoot_theme dark Adwaita:dark
shoot_private
shoot_both_brokers

echo "Wrote into $out:"
printf '  %s\n' "${shots[@]}"
if ((${#skipped[@]})); then
  echo "Skipped:"
  printf '  %s\n' "${skipped[@]}"
fi
