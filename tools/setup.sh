#!/bin/sh
# Installs what building and testing Librenza needs on Debian 12, when missing,
# and the locale of the program's users, it_IT.UTF-8 (the tests also run in it).
set -e
packages="build-essential cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev \
libsqlite3-dev libminizip-dev zlib1g-dev libgtest-dev zip unzip fonts-dejavu-core fonts-crosextra-carlito xvfb xauth \
qt6-translations-l10n locales"
missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if [ -n "$missing" ]; then
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing
fi
if ! locale -a 2>/dev/null | grep -qx 'it_IT\.utf8'; then
    $sudo localedef -i it_IT -c -f UTF-8 -A /usr/share/locale/locale.alias it_IT.UTF-8
fi
