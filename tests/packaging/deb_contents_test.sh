#!/usr/bin/env bash
# Builds the Debian package into a temporary folder and checks it: lintian
# finds no error and no warning that is not overridden, every installed file
# lies under the package prefix, programs are stripped, dependencies come from
# dpkg-shlibdeps, and the unpacked holdara-cli refreshes Fidelity with the
# unpacked helper. The package is never installed.
# usage: deb_contents_test.sh BUILD_DIR PACKAGE_PREFIX INSTALLED_FILES
set -euo pipefail
build_dir=$1
prefix=$2
list=$3
here=$(dirname "$0")

command -v lintian >/dev/null || { echo "lintian is missing: scripts/deps.sh installs it"; exit 1; }
work=$(realpath "$(mktemp -d -t holdara-deb-XXXXXX)")
trap 'rm -rf "$work"' EXIT

if ! cpack -G DEB -B "$work" --config "$build_dir/CPackConfig.cmake" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  exit 1
fi
debs=("$work"/*.deb)
((${#debs[@]} == 1)) && [[ -f "${debs[0]}" ]] || { echo "expected one .deb, got: ${debs[*]}"; exit 1; }
deb=${debs[0]}

# Info tags are advice; errors and warnings fail unless overridden with a reason.
if ! lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1; then
  echo "lintian:"
  cat "$work/lintian.log"
  exit 1
fi

# The file list: the sixth column of `dpkg-deb -c`, paths as ./usr/...
dpkg-deb -c "$deb" | awk '{print $6}' >"$work/contents"
failed=0
while read -r path; do
  [[ -z "$path" ]] && continue
  grep -qxF "./${prefix#/}/$path" "$work/contents" || { echo "not in the package: $prefix/$path"; failed=1; }
done <"$list"

# Programs are stripped: no symbol table, no debug sections.
dpkg-deb -x "$deb" "$work/root"
while read -r path; do
  file="$work/root/${prefix#/}/$path"
  [[ -f "$file" && -x "$file" ]] || continue
  if readelf -S --wide "$file" | grep -qE '\.(symtab|debug_[a-z]+)\b'; then
    echo "not stripped: $path"
    failed=1
  fi
done <"$list"

# Linked libraries come from dpkg-shlibdeps (Qt, the keyring library, WebKitGTK
# for the helper); QML modules and the time zone database are named by hand.
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6core6 libqt6keychain1 libwebkitgtk-6.0-4 libc6 qml6-module-qtquick-controls tzdata \
  qt6-wayland; do
  [[ ",$depends," =~ [,\ ]$package[\ ,\(] ]] || { echo "missing dependency $package in: $depends"; failed=1; }
done

# D-Bus starts the application and the search provider where the package puts them.
for service in com.zelmor.Holdara com.zelmor.Holdara.SearchProvider; do
  exec_path=$(sed -n 's/^Exec=//p' "$work/root/${prefix#/}/share/dbus-1/services/$service.service")
  [[ "$exec_path" == "$prefix"/* && -x "$work/root$exec_path" ]] || { echo "$service starts $exec_path"; failed=1; }
done

((failed == 0)) || exit 1
echo "$(basename "$deb"): $(wc -l <"$work/contents") entries, programs stripped, lintian clean"
echo "Depends: $depends"

"$here/fidelity_refresh_check.sh" "$build_dir" "$work/root/${prefix#/}/bin" \
  "$work/root/${prefix#/}/$(grep -m1 holdara-webview "$list")"
