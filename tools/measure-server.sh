#!/usr/bin/env bash
# The game server under load: starts vastaron-server from a build on a free
# port with limits that let one address play every game, runs the load tool
# against it (both seats of N games, K keys a second in each, beside a bare
# WebSocket echo server) and prints its figures.
# Usage: tools/measure-server.sh [BUILD_DIR] [GAMES] [SECONDS] [durable|fast]
set -eu
build=${1:-build-test}
games=${2:-1000}
seconds=${3:-10}
mode=${4:-durable}
work=$(mktemp -d)
trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
cat >"$work/load.ini" <<INI
[server]
durable = $([ "$mode" = durable ] && echo yes || echo no)
[limits]
connections = 1000000
connections-per-address = 1000000
creations-burst = 1000000
creations-per-minute = 1000000
joins-burst = 1000000
joins-per-minute = 1000000
INI
"$build/vastaron-server" --listen 127.0.0.1:0 --data "$work/data" --web "$work/web" --config "$work/load.ini" \
  >"$work/server.log" &
server=$!
for _ in $(seq 100); do grep -q ' listening ' "$work/server.log" 2>/dev/null && break; sleep 0.05; done
port=$(sed -n 's/.* listening .*port=\([0-9]*\).*/\1/p' "$work/server.log")
"$build/vastaron_server_load" --port "$port" --games "$games" --seconds "$seconds" --pid "$server"
echo "store: $(curl -s "http://127.0.0.1:$port/metrics" | grep -E '^vastaron_store_(commits_total|seconds_total|slowest)' | tr '\n' ' ')"
