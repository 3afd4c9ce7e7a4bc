#!/usr/bin/env bash
# Serves the browser build on http://127.0.0.1:8640/ for local play.
set -euo pipefail
cd "$(dirname "$0")/../build-web"
port="${1:-8640}"
echo "Vastaron: open http://127.0.0.1:$port/ in a browser (Ctrl+C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1
