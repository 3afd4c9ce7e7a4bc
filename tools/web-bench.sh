#!/usr/bin/env bash
# The browser page's figures on a phone, in Debian's chromium: the first load
# over the wire (gzip) and the second from the service worker's cache, and
# the time from navigation to the title at 390x844 with touch and the CPU four
# times slower (median of RUNS, 7 by default). Prints figures; a benchmark,
# not a test.
# Usage: tools/web-bench.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=tools/packages-lib.sh
source tools/packages-lib.sh
need=()
command -v chromium >/dev/null || need+=(chromium)
command -v node >/dev/null || need+=(nodejs)
command -v npm >/dev/null || need+=(npm)
[ ${#need[@]} -eq 0 ] || install_packages "${need[@]}"
tools/build-web.sh
(cd tests/web && npm ci --no-audit --no-fund --silent)
node tests/web/web_bench.mjs build-web "${1:-7}"
