#!/bin/sh
# Makes the Debian package from the optimised build (the package preset) and checks it:
# lintian finds no error and no warning that cmake/debian/lintian-overrides does not explain;
# the debug symbols of every binary are in volhost-dbgsym; the docs name only what the package
# ships. Then it unpacks the package into a temporary folder and runs the demo from there: the
# unpacked volhost must find its libraries, the plug-in and the exact-sum module by itself,
# with nothing of the build on its paths.
set -eu
cd "$(dirname "$0")/.."
build=build/package
cmake --preset package >/dev/null
cmake --build --preset package
version=$(dpkg-parsechangelog -l cmake/debian/changelog -S Version)
architecture=$(dpkg --print-architecture)
package=$build/volhost_${version}_$architecture.deb
symbols=$build/volhost-dbgsym_${version}_$architecture.ddeb
for file in "$package" "$symbols"; do
  [ -f "$file" ] || { echo "package: $file was not made" >&2; exit 1; }
done
echo "package: $package"
dpkg-deb --info "$package" | sed -n 's/^ \(Depends\|Recommends\):/  \1:/p'

# lintian prints every tag it finds; an error or a warning fails the build.
lintian --fail-on error,warning "$package" "$symbols"
echo "package: lintian finds no error and no unexplained warning"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$package" "$unpacked"
dpkg-deb -x "$symbols" "$unpacked/dbgsym"
for file in usr/bin/volhost usr/share/man/man1/volhost.1.gz usr/share/doc/volhost/copyright \
  usr/share/doc/volhost/changelog.Debian.gz; do
  [ -f "$unpacked/$file" ] || { echo "package: $file is missing" >&2; exit 1; }
done
# Each binary carries its build id; its symbols are in the dbgsym package under that id.
binaries=0
for file in $(find "$unpacked/usr" -type f \( -perm -u+x -o -name '*.so' \)); do
  id=$(readelf -n "$file" 2>/dev/null | sed -n 's/^ *Build ID: *//p')
  [ -n "$id" ] || continue
  binaries=$((binaries + 1))
  debug=$unpacked/dbgsym/usr/lib/debug/.build-id/$(echo "$id" | cut -c1-2)/$(echo "$id" | cut -c3-).debug
  [ -f "$debug" ] || { echo "package: no debug symbols for ${file#"$unpacked"/}" >&2; exit 1; }
done
echo "package: the debug symbols of $binaries binaries are in volhost-dbgsym"
scripts/check-package-docs.sh "$unpacked"

env -u VOLHOST_PLUGIN_PATH -u LD_LIBRARY_PATH \
  scripts/demo-cycle.sh "$unpacked/usr/bin/volhost" "$unpacked/demo.sqlite" >"$unpacked/demo.log" 2>&1 || {
  cat "$unpacked/demo.log"
  echo "package: the demo failed from the unpacked package" >&2
  exit 1
}
grep -q "made (not posted): 01-20041200000003" "$unpacked/demo.log" || {
  cat "$unpacked/demo.log"
  echo "package: the first run made no voucher" >&2
  exit 1
}
grep -q "nothing to carry forward" "$unpacked/demo.log" || {
  cat "$unpacked/demo.log"
  echo "package: the second run carried forward again" >&2
  exit 1
}
echo "package: the demo ran from the unpacked package"
