#!/bin/sh
# Work for the machine while docs/monitor-proc.png is taken (see the README): processor time in
# user and in system mode, writes and then reads past the page cache at about 20 MB/s, and two
# gigabytes of memory held for a while; two minutes and a quarter in all.
set -eu
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
busy() {  # $1 processes for $2 seconds
  i=0
  while [ "$i" -lt "$1" ]; do
    timeout "$2" sh -c 'while :; do :; done' &
    i=$((i + 1))
  done
}
sleep 10
busy 3 20
wait
# Reads of a byte at a time: the time goes to the kernel.
busy 1 15
timeout 15 dd if=/dev/zero of=/dev/null bs=1 2>/dev/null || true
wait
for i in $(seq 25); do
  dd if=/dev/zero of="$WORK/file" bs=1M count=20 seek=$((i * 20)) conv=notrunc oflag=direct \
    2>/dev/null
  sleep 1
done
for i in $(seq 20); do
  dd if="$WORK/file" of=/dev/null bs=1M count=20 skip=$((i * 20)) iflag=direct 2>/dev/null
  sleep 1
done
rm -f "$WORK/file"
busy 1 25
python3 -c 'import time; block = bytearray(2 << 30); time.sleep(25)'
wait
