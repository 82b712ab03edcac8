#!/bin/bash
# Plays the tone through Vox.dll under Wine while recording the null sink's monitor, and fails
# when the recording is silent. Skips (77) where there is no sound server or null sink.
set -u
exe="$1"
root="$2"
command -v parec >/dev/null && pactl list short sinks 2>/dev/null | grep -q kit_null || {
  echo "no PulseAudio null sink kit_null: nothing to record"; exit 77; }
raw="$(mktemp --suffix=.raw)"
parec -d kit_null.monitor --format=s16le --rate=22050 --channels=1 --raw "$raw" &
recorder=$!
sleep 0.5
KIT_VOX_LISTEN_MS=2500 "$root/tools/wine-run" "$exe" --test-case="*plays an Ogg file*" --no-version
status=$?
sleep 0.3
kill "$recorder"
wait "$recorder" 2>/dev/null
# The loudest part must be our 660 Hz tone: its peak, and its pitch from the zero crossings.
read -r peak pitch < <(python3 - "$raw" <<'PY'
import array, sys
data = open(sys.argv[1], 'rb').read()
a = array.array('h', data[: len(data) // 2 * 2])
peak = max((abs(x) for x in a), default=0)
# Pitch as the median over loud blocks: on a loaded machine the player can drop out for a
# moment, and the silent gaps must not count as slow oscillation.
block = 1024
pitches = sorted(
    sum(1 for i in range(1, block) if (part[i - 1] < 0) != (part[i] < 0)) / 2 / (block / 22050)
    for part in (a[i:i + block] for i in range(0, len(a) - block + 1, block))
    if peak and max(abs(x) for x in part) > peak // 10)
pitch = int(pitches[len(pitches) // 2]) if pitches else 0
print(peak, pitch)
PY
)
rm -f "$raw"
echo "test status $status, recorded peak $peak, pitch $pitch Hz"
[ "$status" = 0 ] && [ "$peak" -gt 1000 ] && [ "$pitch" -gt 620 ] && [ "$pitch" -lt 700 ]
