#!/bin/bash
# A Windows program that tools/wine-run starts runs with address randomisation off, and so does
# every program started from it in turn (Wine's start.exe starting cmd.exe, which starts notepad.exe,
# as a program test starts editor.exe or game.exe): with randomisation on, Wine ends about one start
# in 7,700 at once without a word. The processes are read from outside (/proc/PID/personality): a
# Windows program reading its own /proc/self would be answered by the Wine server, which opens files
# for it. Runs on a shard of tools/test.
# Usage: WineAddressLayoutTest.sh <source folder>
set -euo pipefail
source "$(dirname "$0")/../support/ShellTest.sh"
root="$1"
if [ -z "${KIT_SHARD_ROOT:-}" ] || [ -z "${CTEST_RESOURCE_GROUP_0_SHARD:-}" ]; then
  kit_test_skip "needs a shard of tools/test (a display and a Wine prefix)"
fi
if ! setarch "$(uname -m)" -R true 2>/dev/null; then
  kit_test_skip "this machine refuses to turn address randomisation off (setarch -R)"
fi
work="$(mktemp -d)"
# Wine hands its Unix environment down to the programs that a Windows program starts, so a mark in
# it finds this start's processes, and no other test's.
mark="KIT_LAYOUT_TEST=$$-$RANDOM"

# marked: the processes carrying the mark, but this script.
marked() {
  grep -lzxF "$mark" /proc/[0-9]*/environ 2>/dev/null | sed 's|/proc/||; s|/environ||' | grep -vx "$$" || true
}
trap 'kill -KILL $(marked) 2>/dev/null || true; rm -rf "$work"' EXIT

# notepad.exe stays open, with its window on the shard's display, until the test closes it.
env "$mark" "$root/tools/wine-run" cmd /c notepad >"$work/output" 2>&1 &
runner=$!

# windows_processes: "pid personality command" of every Windows program carrying the mark (a process
# of Wine's loader; the shell scripts around it are not).
windows_processes() {
  local pid line
  for pid in $(marked); do
    [[ "$(readlink "/proc/$pid/exe" 2>/dev/null)" == */wine* ]] || continue
    line="$( { tr '\0' ' ' <"/proc/$pid/cmdline"; } 2>/dev/null)" || continue
    echo "$pid $( { cat "/proc/$pid/personality"; } 2>/dev/null) $line"
  done
}

processes=""
for _ in $(seq 120); do
  processes="$(windows_processes)"
  grep -qi 'notepad' <<<"$processes" && break
  sleep 0.5
done
echo "$processes"

failures=0
if ! grep -qi 'notepad' <<<"$processes"; then
  echo "FAILED: the notepad that cmd.exe starts did not show within 60 s"
  cat "$work/output"
  failures=1
fi
while read -r pid personality line; do
  [ -n "$pid" ] || continue
  if (( (16#${personality:-0} & 16#0040000) == 0 )); then
    echo "FAILED: randomisation is on for process $pid (personality $personality): $line"
    failures=$((failures + 1))
  fi
done <<<"$processes"
# Closed as a person closes it (a kill would look to tools/wine-run like a start that failed).
"$root/tools/wine-run" taskkill /im notepad.exe >/dev/null 2>&1 || true
for _ in $(seq 300); do kill -0 "$runner" 2>/dev/null || break; sleep 0.1; done
kill -KILL $(marked) 2>/dev/null || true
wait "$runner" || true
[ "$failures" = 0 ] || exit 1
echo "every Windows program of the start, those started in turn included, runs without randomisation"
kit_test_passed
