#!/usr/bin/env bash
# Starts Holdara over and over, clicks its tray icon at a random moment soon
# after the icon appears, quits it from the tray menu, and tells how each run
# ended: a hunt for rare start-up crashes, meant for a sanitizer build.
#
# It runs in a throw-away session (own home, D-Bus, keyring, Xvfb) with
# openbox and a tint2 panel as the tray host (XEmbed), against holdara-sim on
# loopback, with the simulator's Public secret stored so that the first
# showing of the drop-down starts a refresh. Each run:
#   1. starts holdara with its sanitizer reports going to a file of its own;
#   2. waits (at most 60 s) for its tray icon in tint2's tray;
#   3. clicks the icon 0-3 s (at random) after it appeared;
#   4. waits SETTLE seconds, then quits from the tray menu (right click, the
#      last item), once more 8 s later if it still runs; a holdara still
#      running 8 s after that gets SIGTERM, then SIGKILL;
#   5. records the exit status and any AddressSanitizer/UBSan report (and a
#      core dump where the build has no sanitizer and the system writes them
#      to the working folder).
# The summary names the runs, the clean quits, the crashes and each distinct
# sanitizer report with its first lines. Leak reports are off (the desktop
# libraries keep memory to the end); HOLDARA_STRESS_LEAKS=1 turns them on.
#
# usage: scripts/stress-tray-start.sh [-n RUNS] [-d SECONDS] [-s SETTLE] [-t TOOLS_DIR] [-k]
#                                     [BUILD_DIR]
#   RUNS (200), no new run after SECONDS (no limit), SETTLE seconds after the
#   click (2), BUILD_DIR (build-asan)
#   holding src/app/holdara and src/webview/holdara-webview; TOOLS_DIR
#   (BUILD_DIR) holding src/sim/holdara-sim and src/cli/holdara-cli, which
#   only stand in for the brokers and store the secret, so a sanitizer build
#   need not make them. -k keeps the run folder (logs, reports) in /tmp even
#   when every run was clean. Exits 1 when a run crashed or left a sanitizer
#   report.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/session.sh

usage() {
  sed -n '/^# usage:/,/^[^#]/{/^#/s/^# \{0,1\}//p}' "$0" >&2
  exit 2
}

if [[ "${1:-}" != "--inside" ]]; then
  runs=200 settle=2 keep=0 tools_dir='' duration=0
  while getopts n:d:s:t:kh option; do
    case "$option" in
      n) runs=$OPTARG ;;
      d) duration=$OPTARG ;;
      s) settle=$OPTARG ;;
      t) tools_dir=$OPTARG ;;
      k) keep=1 ;;
      *) usage ;;
    esac
  done
  shift $((OPTIND - 1))
  (($# <= 1)) || usage
  [[ "$runs" =~ ^[1-9][0-9]*$ && "$duration" =~ ^[0-9]+$ && "$settle" =~ ^[0-9]+(\.[0-9]+)?$ ]] || usage
  build_dir=$(realpath -m "${1:-build-asan}")
  tools_dir=$(realpath -m "${tools_dir:-$build_dir}")
  for program in "$build_dir"/src/{app/holdara,webview/holdara-webview} \
    "$tools_dir"/src/{sim/holdara-sim,cli/holdara-cli}; do
    [[ -x "$program" ]] || {
      echo "$program is not built" >&2
      exit 2
    }
  done
  # The reports outlive the throw-away profile.
  report_dir=$(mktemp -d -t holdara-stress-XXXXXX)
  export HOLDARA_STRESS_RUNS=$runs HOLDARA_STRESS_SETTLE=$settle HOLDARA_STRESS_KEEP=$keep
  export HOLDARA_STRESS_DURATION=$duration
  export HOLDARA_STRESS_BUILD=$build_dir HOLDARA_STRESS_TOOLS=$tools_dir
  export HOLDARA_STRESS_REPORTS=$report_dir
  holdara_enter_private_session scripts/stress-tray-start.sh
fi

build_dir=$HOLDARA_STRESS_BUILD
reports=$HOLDARA_STRESS_REPORTS
runs=$HOLDARA_STRESS_RUNS
settle=$HOLDARA_STRESS_SETTLE
holdara="$build_dir/src/app/holdara"
export QT_QPA_PLATFORM=xcb

holdara_start_keyring
holdara_start_xvfb 1280x800
holdara_start_sim "$HOLDARA_STRESS_TOOLS"
holdara_store_demo_secret "$HOLDARA_STRESS_TOOLS"
export HOLDARA_WEBVIEW="$build_dir/src/webview/holdara-webview"

openbox >/dev/null 2>&1 &
holdara_on_exit "kill $! 2>/dev/null"
for _ in $(seq 300); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
tint2 -c scripts/screenshots/tint2rc >/dev/null 2>&1 &
holdara_on_exit "kill $! 2>/dev/null"
for _ in $(seq 300); do
  [[ -n "$(xdotool search --onlyvisible --class tint2 2>/dev/null)" ]] && break
  sleep 0.1
done
[[ -n "$(xdotool search --onlyvisible --class tint2 2>/dev/null)" ]] || {
  echo "tint2's panel did not come up" >&2
  exit 1
}

# The sanitizers write one file per process (holdara and its web helper) into
# the run's folder; they halt at the first memory error, as a crash would.
leaks=${HOLDARA_STRESS_LEAKS:-0}
sanitizer_options() {
  local folder=$1
  export ASAN_OPTIONS="log_path=$folder/asan:detect_leaks=$leaks:abort_on_error=0:exitcode=86"
  export UBSAN_OPTIONS="log_path=$folder/ubsan:print_stacktrace=1:halt_on_error=0"
}

# The tray icon of process PID: its visible window of at most 48 by 48 pixels.
tray_icon() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
    WIDTH=0 HEIGHT=0
    eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null | grep -E '^(WIDTH|HEIGHT)=')" ||
      continue
    if ((WIDTH > 0 && WIDTH <= 48 && HEIGHT > 0 && HEIGHT <= 48)); then
      echo "$id $WIDTH $HEIGHT"
      return 0
    fi
  done
  return 1
}

# Waits up to SECONDS for process PID (a child of this shell) to end and sets
# `status` to its exit status; returns 1 when it still runs.
wait_exit() {
  local pid=$1 seconds=$2 _
  for _ in $(seq $((seconds * 10))); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && return 1
  status=0
  wait "$pid" || status=$?
}

# Quits from the tray menu: a right click on the icon, then a click on its
# last item (Quit). The menu is the window of PID named "Holdara" larger than
# the icon (the drop-down and the panels have names of their own). The
# keyboard is no way there: it stays with the window that had it.
quit_from_menu() {
  local pid=$1 icon=$2 menu='' id _
  xdotool mousemove --window "${icon%% *}" 5 5 click 3 2>/dev/null || return 0
  for _ in $(seq 50); do
    for id in $(xdotool search --onlyvisible --pid "$pid" --name '^Holdara$' 2>/dev/null); do
      WIDTH=0 HEIGHT=0
      eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null | grep -E '^(WIDTH|HEIGHT)=')"
      ((WIDTH > 48 && HEIGHT > 48)) && { menu=$id; break; }
    done
    [[ -n "$menu" ]] && break
    sleep 0.1
  done
  [[ -n "$menu" ]] || return 0
  sleep 0.3
  xdotool mousemove --window "$menu" $((WIDTH / 2)) $((HEIGHT - 12)) click 1 2>/dev/null || true
}

clean=0 crashed=0 reported=0 no_icon=0 forced=0 failed_runs=()
started=$(date +%s)
done_runs=0
for ((run = 1; run <= runs; run++)); do
  if ((HOLDARA_STRESS_DURATION && $(date +%s) - started >= HOLDARA_STRESS_DURATION)); then
    echo "No run after $HOLDARA_STRESS_DURATION s: stopping at $done_runs of $runs runs."
    break
  fi
  done_runs=$run
  folder="$reports/run-$run"
  mkdir -p "$folder"
  sanitizer_options "$folder"
  # A group of its own, so that what a run leaves behind (a web helper) is
  # ended with it; started in the run's folder, where a core dump lands (a
  # sanitizer build writes none: its report says more).
  (
    cd "$folder"
    ulimit -c unlimited 2>/dev/null || true
    exec setsid "$holdara"
  ) >"$folder/stderr.log" 2>&1 &
  pid=$!
  icon='' status='' how=''
  for _ in $(seq 600); do
    icon=$(tray_icon "$pid") && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if [[ -n "$icon" ]]; then
    delay_ms=$((RANDOM % 3001))
    sleep "$(printf '%d.%03d' $((delay_ms / 1000)) $((delay_ms % 1000)))"
    read -r window width height <<<"$icon"
    xdotool mousemove --window "$window" $((width / 2)) $((height / 2)) click 1 2>/dev/null || true
    sleep "$settle"
    if kill -0 "$pid" 2>/dev/null; then
      # The icon's window after the click: the one found at start may be gone.
      icon=$(tray_icon "$pid") || icon=
      [[ -n "$icon" ]] && quit_from_menu "$pid" "$icon"
      how=menu
      # A click that the menu missed (it was still being placed) is tried again.
      if ! wait_exit "$pid" 8; then
        icon=$(tray_icon "$pid") || icon=
        [[ -n "$icon" ]] && quit_from_menu "$pid" "$icon"
      fi
    fi
  else
    delay_ms=-
    ((++no_icon))
  fi
  [[ -n "$status" ]] || wait_exit "$pid" 8 || {
    how=SIGTERM
    ((++forced))
    kill -TERM "$pid" 2>/dev/null || true
    wait_exit "$pid" 10 || {
      how=SIGKILL
      kill -KILL "$pid" 2>/dev/null || true
      wait_exit "$pid" 5 || status=unknown
    }
  }
  kill -KILL -- "-$pid" 2>/dev/null || true
  report=$(find "$folder" -name 'asan.*' -o -name 'ubsan.*' | head -n 1)
  verdict=clean
  if [[ -n "$report" ]]; then
    verdict=report
    ((++reported))
  fi
  case "$how:$status" in
    menu:0 | :0) ((++clean)) ;;
    SIGTERM:143 | SIGKILL:137) verdict="$verdict, did not quit from the menu" ;;
    *)
      verdict="$verdict, crashed (status $status)"
      ((++crashed))
      ;;
  esac
  [[ "$verdict" == clean ]] || failed_runs+=("$run")
  printf 'run %d/%d: click %s ms after the icon, quit by %s, status %s: %s\n' \
    "$run" "$runs" "$delay_ms" "${how:-itself}" "$status" "$verdict"
  [[ "$verdict" == clean ]] && rm -rf "$folder"
done

echo
echo "== $done_runs runs in $(($(date +%s) - started)) s with $(basename "$build_dir")"
echo "clean quits: $clean, crashes: $crashed, runs with a sanitizer report: $reported," \
  "no tray icon: $no_icon, not quit from the menu: $forced"
if ((reported)); then
  echo
  echo "Distinct sanitizer reports (by their SUMMARY line), first lines of one of each:"
  declare -A seen=()
  while IFS= read -r file; do
    summary=$(grep -m 1 -E '^SUMMARY:|runtime error:' "$file" || head -n 1 "$file")
    [[ -n "${seen[$summary]:-}" ]] && {
      seen[$summary]=$((seen[$summary] + 1))
      continue
    }
    seen[$summary]=1
    echo "-- $file"
    grep -v '^\s*$' "$file" | head -n 14 | sed 's/^/   /'
  done < <(find "$reports" -name 'asan.*' -o -name 'ubsan.*' | sort -V)
  echo
  for summary in "${!seen[@]}"; do echo "${seen[$summary]}x $summary"; done
fi
if ((${#failed_runs[@]})) || ((HOLDARA_STRESS_KEEP)); then
  echo
  echo "Logs of the runs that were not clean: $reports/run-N (runs ${failed_runs[*]:-none})"
else
  rm -rf "$reports"
fi
((crashed == 0 && reported == 0))
