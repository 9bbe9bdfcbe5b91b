#!/usr/bin/env bash
# Data-API benchmarks on loopback: a real server process on a seeded temporary database, first
# SQLite, then a throw-away PostgreSQL cluster; each against its raw engine (same SQL, same run)
# and against nginx serving the same body. Prints numbers and ratios; exits non-zero only when
# something fails. BRIXEL_BUILD_DIR names the native build (default build/native).
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build"
NATIVE="${BRIXEL_BUILD_DIR:-$BUILD/native}"
SERVER_BIN="$NATIVE/server/brixel-server"
TOOL="$NATIVE/bench/data_api"
PROJECT_TOOL="$NATIVE/bench/project_load"
HOURS_TOOL="$NATIVE/bench/hours_bench"
OUT="$BUILD/bench"

ROWS="${BRIXEL_BENCH_ROWS:-5000}"
LOAD_SECONDS="${BRIXEL_BENCH_SECONDS:-8}"
LOAD_THREADS=2
LOAD_CONNECTIONS=32

say() { printf '\033[1m[bench]\033[0m %s\n' "$*" >&2; }
fail() { say "FEHLER: $*"; exit 1; }

for binary in "$SERVER_BIN" "$TOOL" "$PROJECT_TOOL" "$HOURS_TOOL"; do
  [[ -x "$binary" ]] || fail "$binary fehlt (./brixel build)"
done

# wrk and nginx are needed only here, so they are installed here.
NGINX="$(command -v nginx || echo /usr/sbin/nginx)"
if ! command -v wrk >/dev/null || [[ ! -x "$NGINX" ]]; then
  say "Installiere wrk und nginx"
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get install -y --no-install-recommends wrk nginx >/dev/null ||
    { $sudo apt-get update >/dev/null && $sudo apt-get install -y --no-install-recommends wrk nginx >/dev/null; }
  NGINX="$(command -v nginx || echo /usr/sbin/nginx)"
fi

# shellcheck source=tests/pg_cluster.sh
source "$ROOT/tests/pg_cluster.sh"
[[ -x "$PG_BIN/initdb" ]] || fail "PostgreSQL 15 fehlt ($PG_BIN)"

WORK="$(mktemp -d "${TMPDIR:-/tmp}/brixel-bench.XXXXXX")"
SERVER_PID=""
NGINX_PID=""
cleanup() {
  for pid in "$SERVER_PID" "$NGINX_PID"; do
    if [[ -n "$pid" ]]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  done
  stop_test_postgres
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The server must use its own key files, not keys from the environment.
unset BRIXEL_JWT_SECRET BRIXEL_PUBLISHABLE_KEY
PORTS=$("$TOOL" free-ports 2)
read -r SERVER_PORT NGINX_PORT <<<"$PORTS"

# start_server DATA_DIR [--db URL]
start_server() {
  local data="$1"
  shift
  "$SERVER_BIN" --data-dir "$data" --port "$SERVER_PORT" --address 127.0.0.1 --app-dir "$BUILD/app" "$@" \
    >>"$WORK/server.log" 2>&1 &
  SERVER_PID=$!
  "$TOOL" wait --port "$SERVER_PORT" --target /health ||
    { tail -20 "$WORK/server.log" >&2; fail "Server antwortet nicht"; }
}

stop_server() {
  kill "$SERVER_PID"
  wait "$SERVER_PID" || true
  SERVER_PID=""
}

rss_kib() { awk -v field="$2:" '$1 == field { print $2 }' "/proc/$1/status"; }
# VmRSS counts KiB; reported in MB (10^6 bytes).
mb() { awk -v k="$1" 'BEGIN { printf "%.1f", k * 1.024 / 1000 }'; }

# wrk's report → "requests/s p99-ms"; fails on errors and non-2xx answers.
run_wrk() {
  local name="$1" seconds="$2" url="$3"
  shift 3
  local report="$WORK/wrk-$name.txt"
  wrk -t"$LOAD_THREADS" -c"$LOAD_CONNECTIONS" -d"${seconds}s" --latency "$@" "$url" >"$report"
  if grep -q -e "Non-2xx" -e "Socket errors" "$report"; then
    cat "$report" >&2
    fail "wrk meldet Fehler ($name)"
  fi
  awk '
    /^Requests\/sec:/ { rps = $2 }
    $1 == "99%" {
      v = $2; unit = v; sub(/[0-9.]+/, "", unit); sub(/[a-z]+$/, "", v)
      p99 = unit == "us" ? v / 1000 : unit == "s" ? v * 1000 : unit == "m" ? v * 60000 : v
    }
    END { if (rps == "" || p99 == "") exit 1; printf "%.0f %.2f\n", rps, p99 }' "$report"
}

say "Arbeitsverzeichnis $WORK, Server-Port $SERVER_PORT, nginx-Port $NGINX_PORT"

# Results per engine: R[<engine>.<measure>].
declare -A R

# A tool's NAME=value lines become R[<engine>.<name in lower case>].
read_results() {
  local engine="$1" key value
  while IFS='=' read -r key value; do
    [[ -n "$key" ]] && R[$engine.${key,,}]=$value
  done <"$2"
}

# measure_engine NAME LABEL [--db URL]: seeds, then measurements 1-3 against one engine.
# Leaves the single-row body in $WORK/static/NAME.json.
measure_engine() {
  local name="$1" label="$2"
  shift 2
  local db_args=("$@") data="$WORK/data-$name"
  mkdir -m 700 "$data"
  echo
  echo "######## $label ########"
  # First start creates the schema and the key files; the rows go in while the server is down.
  start_server "$data" "${db_args[@]}"
  stop_server
  local seeded
  seeded=$("$TOOL" seed --data-dir "$data" --rows "$ROWS" "${db_args[@]}")
  eval "$seeded"
  say "$label: $ROWS Zeilen in time_entries angelegt"
  "$PROJECT_TOOL" seed --data-dir "$data" --org "$ORG" --user "$USER_ID" "${db_args[@]}"
  say "$label: Projektspeicher angelegt (2000 Projekte, 20000 Listenzeilen, 200 Ordner)"
  seeded=$("$HOURS_TOOL" seed --data-dir "$data" "${db_args[@]}")
  eval "$seeded"
  say "$label: dazu ein Betrieb mit 50 Personen und ihrem März"
  start_server "$data" "${db_args[@]}"
  sleep 1
  R[$name.rss_idle]=$(rss_kib "$SERVER_PID" VmRSS)

  echo
  echo "== 1. 1000-row page: HTTP vs. raw engine ($label) =="
  "$TOOL" page --data-dir "$data" --port "$SERVER_PORT" --org "$ORG" --user "$USER_ID" --key "$KEY" \
    --token "$TOKEN" --out "$WORK/page-$name.env" --seconds 20 "${db_args[@]}"
  read_results "$name" "$WORK/page-$name.env"

  echo
  echo "== 2. Single row by id under load (wrk -t$LOAD_THREADS -c$LOAD_CONNECTIONS -d${LOAD_SECONDS}s, $label) =="
  local target="/rest/v1/time_entries?select=*&id=eq.$ENTRY_ID"
  mkdir -p "$WORK/static"
  "$TOOL" fetch --port "$SERVER_PORT" --target "$target" --key "$KEY" --token "$TOKEN" \
    --out "$WORK/static/$name.json"
  local headers=(-H "apikey: $KEY" -H "Authorization: Bearer $TOKEN") result
  run_wrk "$name-warmup" 1 "http://127.0.0.1:$SERVER_PORT$target" "${headers[@]}" >/dev/null
  result=$(run_wrk "$name" "$LOAD_SECONDS" "http://127.0.0.1:$SERVER_PORT$target" "${headers[@]}")
  read -r "R[$name.rps]" "R[$name.p99]" <<<"$result"
  R[$name.rss_loaded]=$(rss_kib "$SERVER_PID" VmRSS)
  R[$name.rss_peak]=$(rss_kib "$SERVER_PID" VmHWM)
  R[$name.row_bytes]=$(wc -c <"$WORK/static/$name.json")
  echo "  brixel-server: ${R[$name.rps]} requests/s, p99 ${R[$name.p99]} ms (${R[$name.row_bytes]} bytes)"

  echo
  echo "== 4. Project store's initial load: HTTP vs. raw engine ($label) =="
  "$PROJECT_TOOL" measure --data-dir "$data" --port "$SERVER_PORT" --org "$ORG" --user "$USER_ID" --key "$KEY" \
    --token "$TOKEN" --out "$WORK/load-$name.env" --seconds 30 "${db_args[@]}"
  read_results "$name" "$WORK/load-$name.env"

  echo
  echo "== 5. Hours: crew save and Operations month list vs. raw engine ($label) =="
  "$HOURS_TOOL" run --data-dir "$data" --port "$SERVER_PORT" --org "$HOURS_ORG" --user "$HOURS_USER" \
    --people "$HOURS_PEOPLE" --key "$KEY" --token "$HOURS_TOKEN" --server-pid "$SERVER_PID" \
    --out "$WORK/hours-$name.env" "${db_args[@]}"
  # shellcheck disable=SC1090
  source "$WORK/hours-$name.env"
  R[$name.crew]="$CREW_SERVER_MS ms / $CREW_RAW_MS ms = ${CREW_RATIO}x"
  R[$name.month]="$MONTH_SERVER_MS ms / $MONTH_RAW_MS ms = ${MONTH_RATIO}x"
  R[$name.crew_cpu]="$CREW_SERVER_CPU_MS ms / $CREW_RAW_CPU_MS ms"
  R[$name.month_cpu]="$MONTH_SERVER_CPU_MS ms / $MONTH_RAW_CPU_MS ms"
  stop_server
}

measure_engine sqlite SQLite

echo
echo "== nginx serving the SQLite row as a static file (same load) =="
cp "$WORK/static/sqlite.json" "$WORK/static/entry.json"
# nginx as a plain child process: no daemon, no master, everything inside $WORK.
mkdir "$WORK/nginx"
cat >"$WORK/nginx/nginx.conf" <<EOF
daemon off;
master_process off;
worker_processes 1;
pid $WORK/nginx/nginx.pid;
error_log $WORK/nginx/error.log warn;
events { worker_connections 1024; }
http {
  access_log off;
  client_body_temp_path $WORK/nginx/body;
  proxy_temp_path $WORK/nginx/proxy;
  fastcgi_temp_path $WORK/nginx/fastcgi;
  uwsgi_temp_path $WORK/nginx/uwsgi;
  scgi_temp_path $WORK/nginx/scgi;
  server {
    listen 127.0.0.1:$NGINX_PORT;
    root $WORK/static;
    default_type application/json;
  }
}
EOF
"$NGINX" -p "$WORK/nginx" -e "$WORK/nginx/error.log" -c "$WORK/nginx/nginx.conf" &
NGINX_PID=$!
"$TOOL" wait --port "$NGINX_PORT" --target /entry.json ||
  { cat "$WORK/nginx/error.log" >&2; fail "nginx antwortet nicht"; }
"$TOOL" fetch --port "$NGINX_PORT" --target /entry.json --out "$WORK/nginx-body.json"
cmp -s "$WORK/static/entry.json" "$WORK/nginx-body.json" || fail "nginx liefert einen anderen Inhalt"
run_wrk nginx-warmup 1 "http://127.0.0.1:$NGINX_PORT/entry.json" >/dev/null
RESULT=$(run_wrk nginx "$LOAD_SECONDS" "http://127.0.0.1:$NGINX_PORT/entry.json")
read -r NGINX_RPS NGINX_P99 <<<"$RESULT"
echo "  nginx (static file, same $(wc -c <"$WORK/static/entry.json") bytes): $NGINX_RPS requests/s, p99 $NGINX_P99 ms"
kill "$NGINX_PID"
wait "$NGINX_PID" || true
NGINX_PID=""

# PostgreSQL: a throw-away cluster like the contract suite's, one database for the server.
say "Starte PostgreSQL-Cluster"
start_test_postgres
"$PG_BIN/psql" "$BRIXEL_TEST_PG" -qX -v ON_ERROR_STOP=1 -c "CREATE DATABASE brixel_bench" >/dev/null ||
  fail "Datenbank brixel_bench nicht angelegt"
PG_URL="${BRIXEL_TEST_PG%/postgres}/brixel_bench"
measure_engine postgres "PostgreSQL 15" --db "$PG_URL"
stop_test_postgres
# Same row shape, so nginx's figure from the SQLite part is the yardstick for both.
[[ "${R[postgres.row_bytes]}" == "${R[sqlite.row_bytes]}" ]] ||
  say "Hinweis: Zeile auf PostgreSQL ${R[postgres.row_bytes]} Bytes, auf SQLite ${R[sqlite.row_bytes]} Bytes"

share() { awk -v a="$1" -v b="$NGINX_RPS" 'BEGIN { printf "%.1f", 100 * a / b }'; }
verdict() { awk -v v="$1" -v t="$3" -v op="$2" 'BEGIN {
  ok = op == "<=" ? v <= t : op == ">=" ? v >= t : v < t; print ok ? "met" : "MISSED" }'; }
row() { printf '%-48s %-28s %-10s %s\n' "$@"; }

engine_rows() {
  local name="$1" label="$2" raw="$3" min_share="$4" pct idle loaded peak
  pct=$(share "${R[$name.rps]}")
  idle=$(mb "${R[$name.rss_idle]}")
  loaded=$(mb "${R[$name.rss_loaded]}")
  peak=$(mb "${R[$name.rss_peak]}")
  row "$label" "" "" ""
  row "  1000-row page, HTTP+JSON (median)" "${R[$name.page_http_ms]} ms (${R[$name.page_kib]} KiB)" "" ""
  row "    server layers in the bench process, no HTTP" "${R[$name.page_layers_ms]} ms" "" ""
  row "  1000-row page, $raw (median)" "${R[$name.page_raw_ms]} ms" "" ""
  row "    ratio HTTP / raw" "${R[$name.page_ratio]}x" "<= 1.5x" "$(verdict "${R[$name.page_ratio]}" "<=" 1.5)"
  row "  Row by id, brixel-server (wrk)" "${R[$name.rps]} req/s, p99 ${R[$name.p99]} ms" "" ""
  row "    server / nginx" "$pct %" ">= $min_share %" "$(verdict "$pct" ">=" "$min_share")"
  row "  Server RSS idle (after start + seed)" "$idle MB" "< 100 MB" "$(verdict "$idle" "<" 100)"
  row "  Server RSS right after the load" "$loaded MB" "< 100 MB" "$(verdict "$loaded" "<" 100)"
  row "  Server peak RSS (VmHWM)" "$peak MB" "< 100 MB" "$(verdict "$peak" "<" 100)"
  row "  Project store load, HTTP+JSON (median)" "${R[$name.load_http_ms]} ms (${R[$name.load_kib]} KiB)" "" ""
  row "  Project store load, raw engine (median)" "${R[$name.load_raw_ms]} ms" "" ""
  row "    ratio HTTP / raw" "${R[$name.load_ratio]}x" "" ""
  row "    requests per load (2001 projects)" "${R[$name.load_requests]}" "" ""
  row "  Crew save 30 x 3, server / raw (median)" "${R[$name.crew]}" "" ""
  row "    CPU time, server / raw (0 = not measured)" "${R[$name.crew_cpu]}" "" ""
  row "  Month list 50 people, server / raw (median)" "${R[$name.month]}" "" ""
  row "    CPU time, server / raw (0 = not measured)" "${R[$name.month_cpu]}" "" ""
}

# The core through WebAssembly against the same core natively (no server involved).
"$NATIVE/bench/timeaccount_bench" >"$WORK/timeaccount.txt" || fail "timeaccount_bench (nativ) fehlgeschlagen"
node "$ROOT/bench/timeaccount_bench.mjs" >"$WORK/timeaccount-wasm.txt" || fail "timeaccount_bench.mjs (WASM) fehlgeschlagen"
read_results native "$WORK/timeaccount.txt"
read_results wasm "$WORK/timeaccount-wasm.txt"
[[ "${R[native.timeaccount_check]}" == "${R[wasm.timeaccount_check]}" ]] ||
  fail "Stundenkonto: WASM und nativ rechnen verschieden (${R[wasm.timeaccount_check]} / ${R[native.timeaccount_check]})"
CORE_RATIO=$(awk -v w="${R[wasm.timeaccount_wasm_ms]}" -v n="${R[native.timeaccount_native_ms]}" 'BEGIN { printf "%.2f", w / n }')

mkdir -p "$OUT"
# The project hub's list in core, natively and through WebAssembly, on the same input.
say "Projekt-Hub: Liste im Kern, nativ und als WebAssembly"
eval "$("$NATIVE/bench/hub_list" "$OUT/hub_input.json")"
eval "$(node "$ROOT/bench/hub_list_wasm.mjs" "$OUT/hub_input.json")"
[[ "$hub_entries" == "$hub_wasm_entries" ]] || fail "Projekt-Hub: nativ $hub_entries, WASM $hub_wasm_entries Einträge"
HUB_RATIO=$(awk -v a="$hub_wasm_ms" -v b="$hub_native_ms" 'BEGIN { printf "%.2f", a / b }')
{
  echo "Brixel data-API benchmarks ($(date -u +%Y-%m-%dT%H:%M:%SZ), $(nproc) cores, loopback, $ROWS rows)"
  row "Measure" "Result" "Target" ""
  row "Row by id, nginx static file (wrk)" "$NGINX_RPS req/s, p99 $NGINX_P99 ms" "" ""
  row "Team completeness + accounts, 50 x 1 year" "WASM ${R[wasm.timeaccount_wasm_ms]} ms, native ${R[native.timeaccount_native_ms]} ms" "" ""
  row "    ratio WASM / native" "${CORE_RATIO}x" "" ""
  engine_rows sqlite "SQLite" "raw SQLite in-process" 50
  engine_rows postgres "PostgreSQL 15" "raw libpq, prepared" 35
  row "Project hub list, 2000 projects, 200 folders" "native $hub_native_ms ms, WASM $hub_wasm_ms ms" "" ""
  row "    ratio WASM / native (median)" "${HUB_RATIO}x" "" ""
} >"$OUT/summary.txt"
# The offline queue's replay in Chromium against a server of its own (SQLite).
node "$ROOT/bench/offline_queue.mjs" "$SERVER_BIN" >>"$OUT/summary.txt" || fail "Offline-Warteschlange"
# The hub list's first render in Chromium, 2000 against 200 projects (same server setup).
node "$ROOT/bench/hub_render.mjs" "$SERVER_BIN" >>"$OUT/summary.txt" || fail "Projekt-Hub-Darstellung"
echo
cat "$OUT/summary.txt"
say "Zusammenfassung: $OUT/summary.txt"
