#!/bin/bash
# Plays the tone through Vox.dll under Wine while recording the monitor of the null sink kit_null,
# and fails when the recording is not the tone. tools/test gives each run a sound server of its own
# (PULSE_SERVER), so the recording holds this run's sounds alone; the test program that plays it
# must reach its passing end. Without the sink the test is skipped, except where every test must
# run (KIT_REQUIRE_DISPLAY, as tools/test sets): there it fails.
set -u
source "$(dirname "$0")/../support/ShellTest.sh"
exe="$1"
root="$2"
if ! command -v parec >/dev/null || ! pactl list short sinks 2>/dev/null | awk '$2 == "kit_null" { found = 1 } END { exit !found }'; then
  reason="no PulseAudio null sink kit_null on ${PULSE_SERVER:-the default sound server}: nothing to record"
  if [ -n "${KIT_REQUIRE_DISPLAY:-}" ]; then
    echo "cannot run here, and this test may not be skipped: $reason"
    exit 1
  fi
  kit_test_skip "$reason"
fi
raw="$(mktemp --suffix=.raw)"
parec -d kit_null.monitor --format=s16le --rate=22050 --channels=1 --raw "$raw" &
recorder=$!
sleep 0.5
reached=no
KIT_VOX_LISTEN_MS=2500 kit_doctest_run "$root/tools/wine-run" "$exe" --test-case="*plays an Ogg file*" --no-version &&
  reached=yes
sleep 0.3
kill "$recorder"
wait "$recorder" 2>/dev/null
# The loudest part must be our 660 Hz tone: its peak, and its pitch from the zero crossings.
read -r peak pitch < <(python3 - "$raw" <<'PY'
import array, sys
data = open(sys.argv[1], 'rb').read()
a = array.array('h', data[: len(data) // 2 * 2])
peak = max((abs(x) for x in a), default=0)
# Pitch from the half-waves between zero crossings, the loud ones only, averaged without those
# longer than twice the median: on a loaded machine the sound server can drop out for a moment, and
# the silent gaps (and the half-waves that span one) must not count as slow oscillation.
crossings = [i for i in range(1, len(a)) if (a[i - 1] < 0) != (a[i] < 0)]
halves = sorted(
    end - start for start, end in zip(crossings, crossings[1:])
    if peak and max(abs(x) for x in a[start:end]) > peak // 4)
whole = [h for h in halves if h <= 2 * halves[len(halves) // 2]] if halves else []
pitch = int(22050 / (2 * sum(whole) / len(whole))) if whole else 0
print(peak, pitch)
PY
)
rm -f "$raw"
echo "test program reached its passing end: $reached, recorded peak $peak, pitch $pitch Hz"
[ "$reached" = yes ] && [ "$peak" -gt 1000 ] && [ "$pitch" -gt 620 ] && [ "$pitch" -lt 700 ] || exit 1
kit_test_passed
