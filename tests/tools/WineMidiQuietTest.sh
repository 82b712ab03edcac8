#!/bin/bash
# A Windows program that looks for MIDI devices, started by tools/wine-run on a machine without a
# MIDI sequencer, prints no error line of the ALSA library (nothing is wrong there: there are no MIDI
# devices), and still finds none. Runs on a shard of tools/test.
# Usage: WineMidiQuietTest.sh <source folder> <test_common.exe>
set -euo pipefail
root="$1"
program="$2"
if [ -z "${KIT_SHARD_ROOT:-}" ] || [ -z "${CTEST_RESOURCE_GROUP_0_SHARD:-}" ]; then
  echo "skipped: needs a shard of tools/test (a display and a Wine prefix)"
  exit 77
fi
if [ -e /dev/snd/seq ]; then
  echo "skipped: this machine has a MIDI sequencer (/dev/snd/seq), whose driver Wine keeps"
  exit 77
fi
# The MIDI device test asks Windows for the MIDI output devices; without any it says that it skips.
status=0
output="$("$root/tools/wine-run" "$program" --source-file='*/MidiDeviceTest.cpp' --no-version 2>&1)" || status=$?
failures=0
if [ "$status" != 0 ]; then
  echo "FAILED: the program ended with status $status"
  failures=$((failures + 1))
fi
if grep -a -q '^ALSA lib' <<<"$output"; then
  echo "FAILED: an error line of the ALSA library"
  failures=$((failures + 1))
fi
if ! grep -a -q 'no MIDI synthesiser here' <<<"$output"; then
  echo "FAILED: the program did not report that it found no MIDI device"
  failures=$((failures + 1))
fi
if [ "$failures" != 0 ]; then
  echo "The program's output:"
  echo "$output"
  exit 1
fi
echo "no MIDI device, and no error line"
echo "kit-test-end: passed"
