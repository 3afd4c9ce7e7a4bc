#!/usr/bin/env bash
# Several game servers on one PostgreSQL database behind HAProxy, under the
# load tool: starts a throwaway PostgreSQL cluster (initdb in a scratch
# folder, as the postgres user when run as root), three nodes on free ports
# and HAProxy with the shipped configuration, then runs the load tool through
# HAProxy and straight to one node, and prints both and the games per node.
# The time a dead node's games take to resume is printed by the cluster test
# (ctest --test-dir build-test -L cluster), which kills one.
# Usage: tools/measure-cluster.sh [BUILD_DIR] [GAMES] [SECONDS]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build-test}
games=${2:-300}
seconds=${3:-10}
work=$(mktemp -d)
chmod 755 "$work"
pids=()
as_pg() { if [ "$(id -u)" = 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }
pgbin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  as_pg "$pgbin/pg_ctl" -D "$work/pg/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/pg"
[ "$(id -u)" = 0 ] && chown postgres "$work/pg"
as_pg "$pgbin/initdb" -D "$work/pg/data" -A trust -U vastaron -E UTF8 --no-sync >/dev/null
as_pg "$pgbin/pg_ctl" -D "$work/pg/data" -l "$work/pg/log" -w \
  -o "-c listen_addresses='' -c unix_socket_directories='$work/pg' -c max_connections=50" start >/dev/null
store="postgresql:///postgres?host=$work/pg&user=vastaron"
mkdir -p "$work/web"
cat >"$work/node.ini" <<INI
[server]
behind-proxy = yes
[limits]
connections = 1000000
connections-per-address = 1000000
creations-burst = 1000000
creations-per-minute = 1000000
joins-burst = 1000000
joins-per-minute = 1000000
INI
ports=()
for n in 1 2 3; do
  "$build/vastaron-server" --listen 127.0.0.1:0 --data "$work/node$n" --web "$work/web" --store "$store" \
    --config "$work/node.ini" >"$work/node$n.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 200); do grep -q ' listening ' "$work/node$n.log" 2>/dev/null && break; sleep 0.05; done
  ports+=("$(sed -n 's/.* listening .*port=\([0-9]*\).*/\1/p' "$work/node$n.log")")
done
# A free port for HAProxy's front.
front=
for _ in $(seq 50); do
  p=$((20000 + RANDOM % 40000))
  if ! ss -ltn "sport = :$p" | grep -q LISTEN; then front=$p && break; fi
done
sed -e "s/bind 127.0.0.1:8640/bind 127.0.0.1:$front/" -e "s/127.0.0.1:8641/127.0.0.1:${ports[0]}/" \
  -e "s/127.0.0.1:8642/127.0.0.1:${ports[1]}/" -e "s/127.0.0.1:8643/127.0.0.1:${ports[2]}/" \
  "$root/packaging/server/haproxy.cfg" >"$work/haproxy.cfg"
haproxy -db -f "$work/haproxy.cfg" >"$work/haproxy.log" 2>&1 &
pids+=($!)
sleep 1.5
echo "== through HAProxy to three nodes"
"$build/vastaron_server_load" --port "$front" --games "$games" --seconds "$seconds"
echo "games per node:"
for n in 1 2 3; do
  echo "  node$n: $(grep ' player-joined ' "$work/node$n.log" | grep -o 'game=[^ ]*' | sort -u | wc -l)"
done
echo "== straight to node2"
"$build/vastaron_server_load" --port "${ports[1]}" --games "$games" --seconds "$seconds"
