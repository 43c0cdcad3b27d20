#!/usr/bin/env bash
# Installs what is missing, builds, creates the demo database when it is missing
# and starts the program on it.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
./scripts/build.sh
DATOS="$PWD/build/bin/datos"
mkdir -p "$DATOS"
if [ ! -f "$DATOS/DEMO.db" ]; then
  ./build/bin/teska_demodb "$DATOS/DEMO.db"
fi
# The demo user's password goes in the environment variable the program
# reads (and then forgets), never on the command line.
export V_TESKA_PASSWORD="${V_TESKA_PASSWORD:-admin}"
exec ./build/bin/V_TESKA "@Server=SQLITE; @DbName=DEMO; @UsuarioLogeado=ADMIN; @Caja=1;" "$@"
