#!/bin/sh
# The private PostgreSQL cluster of one server_bench run (its PostgreSQL figures).
#   bench_cluster.sh start STATE_DIR   initdb + start on a free local port; writes STATE_DIR/url
#   bench_cluster.sh stop STATE_DIR    stops it and removes its folder
# Unlike the tests' cluster it keeps the server's durable defaults (fsync, synchronous_commit on):
# a figure should cost what an answered call costs an operator. BRACKMOOR_BENCH_PG_OPTIONS adds
# server settings ("-c synchronous_commit=off", say) to measure an operator's other choice.
set -eu
action=$1
state=$2
bindir=${BRACKMOOR_PG_BINDIR:-$(pg_config --bindir 2>/dev/null || echo /usr/lib/postgresql/15/bin)}

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

stop() {
  [ -f "$state/dir" ] || return 0
  dir=$(cat "$state/dir")
  [ -d "$dir/data" ] && as_owner "$bindir/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
  rm -rf "$dir"
  rm -f "$state/dir" "$state/url"
}

case "$action" in
start)
  mkdir -p "$state"
  stop
  [ -x "$bindir/initdb" ] || { echo "no PostgreSQL server programs in $bindir" >&2; exit 1; }
  dir=$(mktemp -d /tmp/brackmoor-bench-pg.XXXXXX)
  echo "$dir" > "$state/dir"
  [ "$(id -u)" -eq 0 ] && chown postgres "$dir"
  as_owner "$bindir/initdb" -D "$dir/data" -U postgres --auth=trust -E UTF8 --locale=C.UTF-8 \
    >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
  for attempt in 1 2 3 4 5; do
    port=$(( 20000 + $(od -An -N2 -tu2 /dev/urandom | tr -d " ") % 40000 ))
    if as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 start -o \
        "-c listen_addresses=127.0.0.1 -p $port -c unix_socket_directories=$dir -c max_connections=300 \
         -c max_pred_locks_per_transaction=256 ${BRACKMOOR_BENCH_PG_OPTIONS:-}" >/dev/null; then
      echo "postgresql://postgres@127.0.0.1:$port/postgres" > "$state/url"
      exit 0
    fi
  done
  cat "$dir/server.log" >&2
  exit 1
  ;;
stop)
  stop
  ;;
*)
  echo "usage: $0 start|stop STATE_DIR" >&2
  exit 2
  ;;
esac
