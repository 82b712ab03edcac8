#!/bin/bash
# Two sessions of tools/run or tools/bench at once, each on a display it started itself, never
# share a Wine server: the second session's window opens its desktop on its own display, not on the
# first one's. (A program that joined the other session's server drew on its own display with the
# other display's desktop, and Wine ended it on a window number of the wrong display.) Each session
# keeps its desktop open with a program that waits, as a user's editor would. Runs on a shard of
# tools/test.
# Usage: SessionsApartTest.sh <source folder> <test_common.exe>
set -euo pipefail
source "$(dirname "$0")/../support/ShellTest.sh"
root="$1"
program="$2"
source "$(dirname "$0")/ShardScratch.sh" sessions-apart

# session name: a session whose window opens the desktop and whose waiting program keeps it. It
# writes the name of the display that holds its desktop (or "none") to $scratch/name.desktop, then
# waits for $scratch/name.end; it ends its own programs before its session stops.
session() {
  env -u DISPLAY -u CTEST_RESOURCE_GROUP_0_SHARD -u KIT_SHARD_ROOT KIT_WINEPREFIX="$prefix" bash -c '
    set -euo pipefail
    source "$1/tools/session.sh"
    source "$1/tests/support/ShellTest.sh"
    trap kit_session_stop EXIT
    kit_session_start
    mkfifo "$3/$4.keep"
    "$1/tools/wine-run" cmd /c pause <>"$3/$4.keep" >/dev/null 2>&1 &
    kit_doctest_run "$1/tools/wine-run" "$2" --test-case="the frame computed for a client size matches the real window" --no-version
    desktop=none
    for _ in $(seq 100); do
      for pid in $(kit_display_clients "$DISPLAY"); do
        if [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = explorer.exe ]; then desktop="$DISPLAY"; fi
      done
      [ "$desktop" = none ] || break
      sleep 0.1
    done
    echo "$DISPLAY $desktop" >"$3/$4.desktop"
    for _ in $(seq 600); do [ -e "$3/$4.end" ] && break; sleep 0.1; done
    /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
  ' session "$root" "$program" "$scratch" "$1"
}

wait_for() {
  for _ in $(seq 600); do [ -s "$1" ] && return 0; sleep 0.1; done
  echo "FAILED: $1 was not written within 60 s"
  exit 1
}

session first >"$scratch/first.log" 2>&1 &
first=$!
wait_for "$scratch/first.desktop"
session second >"$scratch/second.log" 2>&1 &
second=$!
wait_for "$scratch/second.desktop"
touch "$scratch/first.end" "$scratch/second.end"
wait "$first" || { echo "FAILED: the first session ended with status $?"; cat "$scratch/first.log"; exit 1; }
wait "$second" || { echo "FAILED: the second session ended with status $?"; cat "$scratch/second.log"; exit 1; }
failures=0
for name in first second; do
  read -r display desktop <"$scratch/$name.desktop"
  if [ "$desktop" != "$display" ]; then
    echo "FAILED: the $name session on $display has no desktop of its own there"
    failures=$((failures + 1))
  fi
done
[ "$failures" = 0 ] || exit 1
echo "each session's desktop stood on its own display: $(cat "$scratch/first.desktop"), $(cat "$scratch/second.desktop")"
kit_test_passed
