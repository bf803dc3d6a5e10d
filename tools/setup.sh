#!/bin/sh
# Installs what building and testing Librenza needs on Debian 12, when missing.
set -e
packages="build-essential cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev \
libsqlite3-dev libminizip-dev libgtest-dev zip unzip fonts-dejavu-core fonts-crosextra-carlito xvfb xauth \
qt6-translations-l10n"
missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing
fi
