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
# The demo user's password equals the database name: the program then takes
# the stored password of the user, so no password travels on the command line.
exec ./build/bin/V_TESKA "@Server=SQLITE; @DbName=DEMO; @UsuarioLogeado=ADMIN; @Password=DEMO; @Caja=1;" "$@"
