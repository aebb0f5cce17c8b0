#!/bin/sh
# Installs the Debian 12 packages that building, running and testing VOLDA28 need.
set -eu
PACKAGES="build-essential cmake ninja-build git qt6-base-dev libgl-dev libsqlite3-dev sqlite3
  libgtest-dev libgmock-dev libcli11-dev unixodbc-dev libsqliteodbc fonts-wqy-microhei xvfb
  clang clang-format libclang-rt-14-dev qt6-translations-l10n poppler-utils help2man dpkg-dev
  file lintian man-db postgresql odbc-postgresql cups cups-client printer-driver-cups-pdf
  ghostscript"
missing=""
for package in $PACKAGES; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing="$missing $package"
done
[ -n "$missing" ] || exit 0
SUDO=""
[ "$(id -u)" = 0 ] || SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
# shellcheck disable=SC2086
$SUDO apt-get install -y --no-install-recommends $missing
