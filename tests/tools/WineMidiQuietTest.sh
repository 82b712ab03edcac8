#!/bin/bash
# A Windows program that looks for MIDI devices, started by tools/wine-run on a machine without a
# MIDI sequencer, prints no error line of the ALSA library (nothing is wrong there: there are no MIDI
# devices), and still finds none, its run reaching its passing end. Runs on a shard of tools/test.
# Usage: WineMidiQuietTest.sh <source folder> <test_common.exe>
set -euo pipefail
source "$(dirname "$0")/../support/ShellTest.sh"
root="$1"
program="$2"
if [ -z "${KIT_SHARD_ROOT:-}" ] || [ -z "${CTEST_RESOURCE_GROUP_0_SHARD:-}" ]; then
  kit_test_skip "needs a shard of tools/test (a display and a Wine prefix)"
fi
if [ -e /dev/snd/seq ]; then
  kit_test_skip "this machine has a MIDI sequencer (/dev/snd/seq), whose driver Wine keeps"
fi
# The MIDI device test asks Windows for the MIDI output devices; without any it says that it skips.
reached=1
output="$(kit_doctest_run "$root/tools/wine-run" "$program" --source-file='*/MidiDeviceTest.cpp' --no-version)" ||
  reached=0
failures=0
if [ "$reached" = 0 ]; then
  echo "FAILED: the program did not reach its passing end"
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
kit_test_passed
