#!/bin/sh
# Installs what is missing, builds, and starts Librenza on the bundled sample price list.
set -e
cd "$(dirname "$0")/.."
tools/setup.sh
tools/build.sh librenza sample_pricelist basedb
# The data folder is the program's own folder (build/bin): "Temp", the
# template "Base/tariffe/Base.db" and the settings file "Librenza.ini".
# The list opened is the sample, or the file named on this command line.
list="${1:-build/bin/Tariffe/LAZIO_2023_PARTE_A.trf}"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    # No display: an Xvfb of the program's own on a free display number,
    # which ends with the program's connection, however the program ends.
    number=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1600x1000x24 -terminate -nolisten tcp 3>"$number" 2>/dev/null &
    xvfb=$!
    while [ ! -s "$number" ]; do
        kill -0 "$xvfb" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
        sleep 0.1
    done
    DISPLAY=":$(cat "$number")"
    export DISPLAY
    rm -f "$number"
fi
# The program takes this script's process: stopping the script stops it.
exec build/bin/librenza "$list"
