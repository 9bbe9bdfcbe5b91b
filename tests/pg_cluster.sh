# shellcheck shell=bash
# Sourced by ./brixel and bench/run.sh: a throw-away PostgreSQL 15 cluster in a temp dir.
# start_test_postgres exports BRIXEL_TEST_PG; stop_test_postgres removes everything again.

PG_BIN=/usr/lib/postgresql/15/bin
PG_DIR=""

# PostgreSQL refuses to run as root.
start_test_postgres() {
  PG_DIR=$(mktemp -d /tmp/brixel-pg-XXXXXX)
  local port=$((20000 + RANDOM % 20000)) as=()
  if [[ $(id -u) -eq 0 ]]; then
    chown postgres "$PG_DIR"
    as=(runuser -u postgres --)
  fi
  "${as[@]}" "$PG_BIN/initdb" -D "$PG_DIR/data" -A trust -U postgres --no-sync >"$PG_DIR/initdb.log" 2>&1
  "${as[@]}" "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -l "$PG_DIR/server.log" -w -o \
    "-p $port -k $PG_DIR -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=300" \
    start >/dev/null
  export BRIXEL_TEST_PG="postgres://postgres@127.0.0.1:$port/postgres"
}

stop_test_postgres() {
  [[ -n "$PG_DIR" && -d "$PG_DIR/data" ]] || return 0
  local as=()
  [[ $(id -u) -eq 0 ]] && as=(runuser -u postgres --)
  "${as[@]}" "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$PG_DIR"
  PG_DIR=""
}
