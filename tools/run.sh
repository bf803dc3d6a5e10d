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
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec build/bin/librenza "$list"
fi
exec xvfb-run -a -s "-screen 0 1600x1000x24" build/bin/librenza "$list"
