#!/bin/sh
# Makes the Debian package of the default build, unpacks it into a temporary folder and runs
# the demo from there: the unpacked volhost must find its libraries, the plug-in and the
# exact-sum module by itself, with nothing of the build on its paths.
set -eu
cd "$(dirname "$0")/.."
build=build/default
cmake --build --preset default --target package
package=$(ls -t "$build"/volhost_*.deb | head -n 1)
echo "package: $package"
dpkg-deb --info "$package" | sed -n 's/^ \(Depends\|Recommends\):/  \1:/p'

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$package" "$unpacked"
for file in usr/bin/volhost usr/share/man/man1/volhost.1.gz; do
  [ -f "$unpacked/$file" ] || { echo "package: $file is missing" >&2; exit 1; }
done
env -u VOLHOST_PLUGIN_PATH -u LD_LIBRARY_PATH \
  scripts/demo-cycle.sh "$unpacked/usr/bin/volhost" "$unpacked/demo.sqlite" >"$unpacked/demo.log" 2>&1 || {
  cat "$unpacked/demo.log"
  echo "package: the demo failed from the unpacked package" >&2
  exit 1
}
grep -q "nothing to carry forward" "$unpacked/demo.log" || {
  cat "$unpacked/demo.log"
  echo "package: the second run carried forward again" >&2
  exit 1
}
echo "package: the demo ran from the unpacked package"
