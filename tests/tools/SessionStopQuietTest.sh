#!/bin/bash
# A session of tools/run or tools/bench (kit_session_start, a Windows program with a window, then
# kit_session_stop) ends without a word: its display ends only once the Wine desktop that the
# program opened on it has gone, so nothing prints that an X connection broke, and the display has
# ended with it. The session runs on a fresh copy of the prepared prefix, with a Wine server of
# its own, as a first program on a quiet machine meets it. Runs on a shard of tools/test.
# Usage: SessionStopQuietTest.sh <source folder> <test_common.exe>
set -euo pipefail
source "$(dirname "$0")/../support/ShellTest.sh"
root="$1"
program="$2"
source "$(dirname "$0")/ShardScratch.sh" session-stop
display_file="$scratch/display"
# The session as tools/bench makes it: no display given, so it starts its own; the program's window
# opens the prefix's desktop on that display.
output="$(
  env -u DISPLAY -u CTEST_RESOURCE_GROUP_0_SHARD -u KIT_SHARD_ROOT KIT_WINEPREFIX="$prefix" bash -c '
    set -euo pipefail
    source "$1/tools/session.sh"
    source "$1/tests/support/ShellTest.sh"
    trap kit_session_stop EXIT
    kit_session_start
    echo "$DISPLAY $kit_run_dir" >"$3"
    kit_doctest_run "$1/tools/wine-run" "$2" --test-case="the frame computed for a client size matches the real window" --no-version
  ' session "$root" "$program" "$display_file" 2>&1
)" || { echo "FAILED: the session ended with status $?"; echo "$output"; exit 1; }
failures=0
if grep -a -q 'X connection to .* broken' <<<"$output"; then
  echo "FAILED: a line of a broken X connection after the last program"
  failures=$((failures + 1))
fi
# The session's display carries its run's mark (another run may take the display's number at once).
read -r display run <"$display_file"
if grep -lzxF "KIT_RUN=$run" /proc/[0-9]*/environ >/dev/null 2>&1; then
  echo "FAILED: the session's display $display (or another process of its run) is still there"
  failures=$((failures + 1))
fi
if [ "$failures" != 0 ]; then
  echo "The session's output:"
  echo "$output"
  exit 1
fi
echo "the session on display $display ended without a word"
kit_test_passed
