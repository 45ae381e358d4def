#!/usr/bin/env bash
# Builds the fuzz target of the FTP listing and reply parsers with clang's libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs it. Not part of the normal build or CI.
# Usage: tests/fuzz/run_ftp_listing.sh [SECONDS] [more libFuzzer options]   (default: 300 seconds)
set -euo pipefail
source "$(dirname "$0")/fuzz_lib.sh"
seconds=${1:-300}
shift || true
out=$KARVO_BUILD/ftp-listing-fuzz

karvo_install_clang
mkdir -p "$out/corpus"
karvo_build_fuzzer "$out/ftp_listing_fuzz" tests/fuzz/ftp_listing_fuzz.cpp platform/ftp/ftp_listing.cpp \
  platform/ftp/ftp_reply.cpp platform/text/utf.cpp platform/posix/codepage_iconv.cpp

# A few seeds: a Unix listing with odd and hostile lines and a Shift-JIS name, an MLSD listing, replies.
printf 'total 3\r\ndrwxr-xr-x   2 o g 4096 Jan  5 12:34 docs\r\n-rw-r--r--   1 o g 10 Feb 29 10:00 my file.txt\r\nlrwxrwxrwx 1 o g 3 Dec 31  2002 up -> ../..\r\n-rw-r--r-- 1 o g 1 Mar  1 01:02 ../evil\r\n01-05-24  12:34PM <DIR> dos\r\n-rw-r--r-- 1 o g 1 Jan  1  2024 \x95\x5c\x8e\xa6.txt\r\n' >"$out/corpus/seed-list"
printf 'type=cdir; /\r\ntype=file;size=5000000000;modify=20240105123456.5;perm=r; a b\r\ntype=OS.unix=slink:/x; l\r\n' >"$out/corpus/seed-mlsd"
printf '211-Features:\r\n MLST type*;size*;\r\n UTF8\r\n211 End\r\n227 Entering Passive Mode (127,0,0,1,195,80)\r\n229 (|||6446|)\r\n257 "/a ""b"""\r\n' >"$out/corpus/seed-replies"

log "fuzzing for $seconds seconds"
"$out/ftp_listing_fuzz" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 "$@" "$out/corpus"
