#!/bin/sh
# Installs what is missing, builds, and starts Librenza on the bundled sample price list.
set -e
cd "$(dirname "$0")/.."
tools/setup.sh
tools/build.sh
exec build/bin/librenza "$@"
