#!/usr/bin/env bash
# Installs every Debian package Holdara needs to build, run and test.
# Idempotent: when everything is present it only checks, and it runs
# `apt-get update` only when something is missing.
set -euo pipefail

packages=(
  # toolchain
  cmake ninja-build g++ pkg-config ccache clang-format
  # Qt 6 and friends
  qt6-base-dev qt6-declarative-dev qt6-httpserver-dev qt6-websockets-dev qt6-svg-dev
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-window qml6-module-qtquick-templates qml6-module-qtqml-workerscript
  qml6-module-qtquick-dialogs qml6-module-qtquick-shapes qml6-module-qtqml qml6-module-qttest
  qt6-gtk-platformtheme qcoro-qt6-dev qtkeychain-qt6-dev
  # Wayland sessions without XWayland
  qt6-wayland
  # translations: the CMake part (qt_add_translations) and lupdate, lrelease
  qt6-tools-dev qt6-l10n-tools
  # core libraries
  libsimdjson-dev libicu-dev libarchive-dev libplist-dev libxcb1-dev
  # the market's hours in New York's time
  tzdata
  # the value history (Qt SQL's SQLite driver)
  libqt6sql6-sqlite
  # web session helper
  libwebkitgtk-6.0-dev libgtk-4-dev libjson-glib-dev libx11-dev
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev faketime
  gnome-keyring libsecret-tools dbus dbus-x11 xvfb xauth
  # desktop end-to-end tests (the accessibility tree, a window manager, a tray)
  at-spi2-core python3-pyatspi python3-gi gir1.2-atspi-2.0 python3-dbus xdotool x11-utils
  openbox tint2 imagemagick
  # the real desktop shells of the end-to-end tests: GNOME Shell (its notification
  # service runs under gjs; the tray is Debian's AppIndicator extension), KDE
  # Plasma (the desktop shell and its panel are in plasma-desktop-data; the null
  # sound backend keeps VLC out) and Xfce
  gnome-shell gjs gnome-shell-extension-appindicator
  plasma-workspace plasma-desktop-data kwin-x11 kded5 phonon4qt5-backend-null
  xfce4-panel xfwm4 xfce4-notifyd
  # packaging checks
  appstream dpkg-dev desktop-file-utils lintian help2man
  locales
  # fuzzing
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "deps: installing ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Tests check number formats in a few locales; generate them once.
want_locales=(en_US.UTF-8 en_CA.UTF-8 de_DE.UTF-8)
need_gen=0
for l in "${want_locales[@]}"; do
  locale -a 2>/dev/null | grep -qix "${l/UTF-8/utf8}" || need_gen=1
done
if ((need_gen)); then
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  for l in "${want_locales[@]}"; do
    grep -q "^${l} UTF-8" /etc/locale.gen 2>/dev/null ||
      echo "${l} UTF-8" | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
  done
  "${sudo_cmd[@]}" locale-gen >/dev/null
fi
