#!/usr/bin/env bash
# Data-API benchmarks on loopback: a real server process on a seeded temporary data directory,
# against the raw engine (same SQL, in-process) and against nginx serving the same body.
# Prints numbers and ratios; exits non-zero only when something fails.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build"
SERVER_BIN="$BUILD/native/server/brixel-server"
TOOL="$BUILD/native/bench/data_api"
OUT="$BUILD/bench"

ROWS="${BRIXEL_BENCH_ROWS:-5000}"
LOAD_SECONDS="${BRIXEL_BENCH_SECONDS:-8}"
LOAD_THREADS=2
LOAD_CONNECTIONS=32

say() { printf '\033[1m[bench]\033[0m %s\n' "$*" >&2; }
fail() { say "FEHLER: $*"; exit 1; }

for binary in "$SERVER_BIN" "$TOOL"; do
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

WORK="$(mktemp -d "${TMPDIR:-/tmp}/brixel-bench.XXXXXX")"
SERVER_PID=""
NGINX_PID=""
cleanup() {
  for pid in "$SERVER_PID" "$NGINX_PID"; do
    if [[ -n "$pid" ]]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  done
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The server must use its own key files, not keys from the environment.
unset BRIXEL_JWT_SECRET BRIXEL_PUBLISHABLE_KEY
PORTS=$("$TOOL" free-ports 2)
read -r SERVER_PORT NGINX_PORT <<<"$PORTS"
DATA="$WORK/data"
mkdir -m 700 "$DATA"

start_server() {
  "$SERVER_BIN" --data-dir "$DATA" --port "$SERVER_PORT" --address 127.0.0.1 --app-dir "$BUILD/app" \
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

# First start creates the schema and the key files; the rows go in while the server is down.
start_server
stop_server
SEEDED=$("$TOOL" seed --data-dir "$DATA" --rows "$ROWS")
eval "$SEEDED"
say "$ROWS Zeilen in time_entries angelegt"
start_server
sleep 1
RSS_IDLE=$(rss_kib "$SERVER_PID" VmRSS)

echo
echo "== 1. 1000-row page: HTTP vs. raw engine =="
"$TOOL" page --data-dir "$DATA" --port "$SERVER_PORT" --org "$ORG" --user "$USER_ID" --key "$KEY" \
  --token "$TOKEN" --out "$WORK/page.env" --seconds 20
# shellcheck disable=SC1091
source "$WORK/page.env"

echo
echo "== 2. Single row by id under load (wrk -t$LOAD_THREADS -c$LOAD_CONNECTIONS -d${LOAD_SECONDS}s) =="
ROW_TARGET="/rest/v1/time_entries?select=*&id=eq.$ENTRY_ID"
mkdir "$WORK/static"
"$TOOL" fetch --port "$SERVER_PORT" --target "$ROW_TARGET" --key "$KEY" --token "$TOKEN" \
  --out "$WORK/static/entry.json"
HEADERS=(-H "apikey: $KEY" -H "Authorization: Bearer $TOKEN")
run_wrk server-warmup 1 "http://127.0.0.1:$SERVER_PORT$ROW_TARGET" "${HEADERS[@]}" >/dev/null
RESULT=$(run_wrk server "$LOAD_SECONDS" "http://127.0.0.1:$SERVER_PORT$ROW_TARGET" "${HEADERS[@]}")
read -r SERVER_RPS SERVER_P99 <<<"$RESULT"
RSS_LOADED=$(rss_kib "$SERVER_PID" VmRSS)
RSS_PEAK=$(rss_kib "$SERVER_PID" VmHWM)
echo "  brixel-server: $SERVER_RPS requests/s, p99 $SERVER_P99 ms"
stop_server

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
SHARE=$(awk -v a="$SERVER_RPS" -v b="$NGINX_RPS" 'BEGIN { printf "%.1f", 100 * a / b }')
echo "  server / nginx: $SHARE % (target >= 25 %)"

verdict() { awk -v v="$1" -v t="$3" -v op="$2" 'BEGIN {
  ok = op == "<=" ? v <= t : op == ">=" ? v >= t : v < t; print ok ? "met" : "MISSED" }'; }

mkdir -p "$OUT"
{
  echo "Brixel data-API benchmarks ($(date -u +%Y-%m-%dT%H:%M:%SZ), $(nproc) cores, loopback, $ROWS rows)"
  printf '%-44s %-26s %-10s %s\n' "Measure" "Result" "Target" ""
  printf '%-44s %-26s %-10s %s\n' "1000-row page, HTTP+JSON (median)" "$PAGE_HTTP_MS ms (${PAGE_KIB} KiB)" "" ""
  printf '%-44s %-26s %-10s %s\n' "  of that: query streamed into JSON, no HTTP" "$PAGE_LAYERS_MS ms" "" ""
  printf '%-44s %-26s %-10s %s\n' "1000-row page, raw engine (median)" "$PAGE_RAW_MS ms" "" ""
  printf '%-44s %-26s %-10s %s\n' "  ratio HTTP / raw" "${PAGE_RATIO}x" "<= 2x" "$(verdict "$PAGE_RATIO" "<=" 2)"
  printf '%-44s %-26s %-10s %s\n' "Row by id, brixel-server (wrk)" "$SERVER_RPS req/s, p99 $SERVER_P99 ms" "" ""
  printf '%-44s %-26s %-10s %s\n' "Row by id, nginx static file (wrk)" "$NGINX_RPS req/s, p99 $NGINX_P99 ms" "" ""
  printf '%-44s %-26s %-10s %s\n' "  server / nginx" "$SHARE %" ">= 25 %" "$(verdict "$SHARE" ">=" 25)"
  printf '%-44s %-26s %-10s %s\n' "Server RSS idle (after start + seed)" "$(mb "$RSS_IDLE") MB" "< 100 MB" "$(verdict "$(mb "$RSS_IDLE")" "<" 100)"
  printf '%-44s %-26s %-10s %s\n' "Server RSS right after the load" "$(mb "$RSS_LOADED") MB" "< 100 MB" "$(verdict "$(mb "$RSS_LOADED")" "<" 100)"
  printf '%-44s %-26s %-10s %s\n' "Server peak RSS (VmHWM)" "$(mb "$RSS_PEAK") MB" "< 100 MB" "$(verdict "$(mb "$RSS_PEAK")" "<" 100)"
} >"$OUT/summary.txt"
echo
cat "$OUT/summary.txt"
say "Zusammenfassung: $OUT/summary.txt"
