#!/bin/sh
# The private PostgreSQL cluster of one test run.
#   cluster.sh start STATE_DIR   initdb + start on a free local port; writes STATE_DIR/url
#   cluster.sh stop STATE_DIR    stops it and removes its folder
#   cluster.sh halt STATE_DIR    stops it, keeping its data (a database gone away under a server)
#   cluster.sh resume STATE_DIR  starts a halted one again on its port
# The data folder lives under /tmp, owned by the postgres user when we run as root (the server
# refuses to run as root). Settings favour speed: nothing the tests write needs to survive a crash.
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
  if [ -d "$dir/data" ]; then
    as_owner "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
  rm -f "$state/dir" "$state/url" "$state/port"
}

# BRACKMOOR_PG_DURABLE=1 keeps the server's durable defaults instead (the bench's cluster), and
# BRACKMOOR_PG_OPTIONS adds settings of the caller's own.
if [ "${BRACKMOOR_PG_DURABLE:-}" = 1 ]; then
  settings="-c max_connections=300 -c max_pred_locks_per_transaction=256"
else
  settings="-c fsync=off -c synchronous_commit=off -c full_page_writes=off -c shared_buffers=16MB \
    -c max_connections=200 -c max_pred_locks_per_transaction=256 -c deadlock_timeout=50ms"
fi

run_on() {
  as_owner "$bindir/pg_ctl" -D "$1/data" -l "$1/server.log" -w -t 60 start -o \
    "-c listen_addresses=127.0.0.1 -p $2 -c unix_socket_directories=$1 $settings ${BRACKMOOR_PG_OPTIONS:-}" >/dev/null
}

# A port picked at random; one another program holds makes the start fail, and the next try picks again.
free_port() {
  echo $(( 20000 + $(od -An -N2 -tu2 /dev/urandom | tr -d " ") % 40000 ))
}

case "$action" in
start)
  mkdir -p "$state"
  stop   # a cluster an interrupted run left behind
  if [ ! -x "$bindir/initdb" ]; then
    echo "no PostgreSQL server programs in $bindir: the PostgreSQL tests will skip"
    exit 0
  fi
  dir=$(mktemp -d /tmp/brackmoor-pg.XXXXXX)
  echo "$dir" > "$state/dir"
  [ "$(id -u)" -eq 0 ] && chown postgres "$dir"
  as_owner "$bindir/initdb" -D "$dir/data" -U postgres --auth=trust --no-sync -E UTF8 --locale=C.UTF-8 \
    >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log"; exit 1; }
  for attempt in 1 2 3 4 5; do
    port=$(free_port)
    if run_on "$dir" "$port"; then
      echo "$port" > "$state/port"
      echo "postgresql://postgres@127.0.0.1:$port/postgres" > "$state/url"
      echo "PostgreSQL test cluster on port $port in $dir"
      exit 0
    fi
  done
  cat "$dir/server.log"
  exit 1
  ;;
stop)
  stop
  ;;
halt)
  dir=$(cat "$state/dir")
  as_owner "$bindir/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null
  ;;
resume)
  dir=$(cat "$state/dir")
  run_on "$dir" "$(cat "$state/port")" || { cat "$dir/server.log"; exit 1; }
  ;;
*)
  echo "usage: $0 start|stop|halt|resume STATE_DIR" >&2
  exit 2
  ;;
esac
