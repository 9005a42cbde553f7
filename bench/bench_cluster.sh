#!/bin/sh
# The private PostgreSQL cluster of one server_bench run (its PostgreSQL figures): the tests'
# cluster script, keeping the server's durable defaults (fsync, synchronous_commit on), since a
# figure should cost what an answered call costs an operator.
#   bench_cluster.sh start STATE_DIR   initdb + start on a free local port; writes STATE_DIR/url
#   bench_cluster.sh stop STATE_DIR    stops it and removes its folder
# BRACKMOOR_BENCH_PG_OPTIONS adds server settings ("-c synchronous_commit=off", say) to measure an
# operator's other choice.
set -eu
BRACKMOOR_PG_DURABLE=1 BRACKMOOR_PG_OPTIONS="${BRACKMOOR_BENCH_PG_OPTIONS:-}" \
  exec sh "$(dirname "$0")/../tests/server/postgres/cluster.sh" "$@"
