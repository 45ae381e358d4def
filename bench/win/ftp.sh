#!/usr/bin/env bash
# Runs bench_ftp.exe against a server on 127.0.0.1 and times curl on the same server and file in the
# same run: ratios above 1 mean our client is faster. Called by bench/run with the program's path.
# Usage: bench/win/ftp.sh BENCH_FTP_EXE [MEGABYTES]   (default 500; KARVO_FTP_BENCH_ROUNDS, default 3)
set -euo pipefail
exe=$1
megabytes=${2:-${KARVO_FTP_BENCH_MB:-500}}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/karvo-ftp-bench-XXXXXX)
server=
cleanup() {
  [ -z "$server" ] || kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/root" "$work/out"

echo "== writing a ${megabytes} MB file" >&2
head -c "$((megabytes << 20))" /dev/urandom >"$work/root/big.bin"
/usr/bin/python3 "$here/../../tests/win/ftp/ftp_server.py" --root "$work/root" --port-file "$work/port" &
server=$!
for _ in $(seq 1 100); do [ -s "$work/port" ] && break; sleep 0.1; done
port=$(cat "$work/port")
url="ftp://user:secret@127.0.0.1:$port"

best() { sort -n | head -1; }
# Rounds of curl and our client taking turns, the best of each counts: on a shared machine the load
# changes from one second to the next, and the first round may still be filling caches.
rounds=${KARVO_FTP_BENCH_ROUNDS:-3}
curl_downs=() curl_ups=() our_downs=() our_ups=()
for round in $(seq 1 "$rounds"); do
  echo "== round $round: curl, then our client (under Wine)" >&2
  rm -f "$work/out/curl.bin"
  curl_downs+=("$(curl -s -o "$work/out/curl.bin" -w '%{time_total}' "$url/big.bin")")
  rm -f "$work/out/curl.bin"
  curl_ups+=("$(curl -s -T "$work/root/big.bin" -w '%{time_total}' "$url/curl-up.bin")")
  rm -f "$work/root/curl-up.bin"
  figures=$(KARVO_FTP_PORT=$port KARVO_FTP_OUT="$work/out" wine "$exe" | tr -d '\r')
  our_downs+=("$(awk '$1 == "ftp_download_seconds" {print $2}' <<<"$figures")")
  our_ups+=("$(awk '$1 == "ftp_upload_seconds" {print $2}' <<<"$figures")")
  cmp -s "$work/root/big.bin" "$work/root/karvo-up.bin" || { echo "uploaded copy differs" >&2; exit 1; }
  rm -f "$work/root/karvo-up.bin"
done
curl_down=$(printf '%s\n' "${curl_downs[@]}" | best)
curl_up=$(printf '%s\n' "${curl_ups[@]}" | best)
our_down=$(printf '%s\n' "${our_downs[@]}" | best)
our_up=$(printf '%s\n' "${our_ups[@]}" | best)

awk -v mb="$megabytes" -v cd="$curl_down" -v cu="$curl_up" -v od="$our_down" -v ou="$our_up" 'BEGIN {
  printf "ftp_file_mb %d\n", mb
  printf "ftp_download_mb_per_s %.1f\n", mb / od
  printf "ftp_download_curl_mb_per_s %.1f\n", mb / cd
  printf "ftp_upload_mb_per_s %.1f\n", mb / ou
  printf "ftp_upload_curl_mb_per_s %.1f\n", mb / cu
  printf "ftp_download_ratio %.2f\n", cd / od
  printf "ftp_upload_ratio %.2f\n", cu / ou
}'
