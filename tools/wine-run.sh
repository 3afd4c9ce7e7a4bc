#!/usr/bin/env bash
# Runs a Windows program under wine, quietly and without any dialog, in the
# wine prefix WINEPREFIX (by default build-windows/wine beside this script's
# tree), made on first use. The program's exit status is this script's.
# Usage: tools/wine-run.sh PROGRAM.exe [ARGUMENTS...]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$ROOT/build-windows/wine}
export WINEDEBUG=${WINEDEBUG:--all}
# No .NET or web engine to install, so no dialog offering them.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
wine=wine
[ -x /usr/lib/wine/wine64 ] && wine=/usr/lib/wine/wine64
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  # Parallel tests make the prefix once between them.
  (
    flock 9
    [ -f "$WINEPREFIX/system.reg" ] || { "$wine" wineboot --init >/dev/null 2>&1 && wineserver -w; }
  ) 9>"$WINEPREFIX.lock"
fi
exec "$wine" "$@"
