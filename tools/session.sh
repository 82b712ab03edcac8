# Starts and stops what the Windows programs need here: an X display, a sound sink and one
# Wine server kept alive across test runs. Sourced by tools/test and tools/run.

export KIT_WINEPREFIX="${KIT_WINEPREFIX:-$HOME/.local/share/actionkit-wine}"
export WINEPREFIX="$KIT_WINEPREFIX"
kit_started=()

kit_session_start() {
  if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
    local display=99
    while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
    Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    kit_started+=("$!")
    export DISPLAY=":$display"
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  fi
  # Sound devices need an output even where the machine has none: a null sink.
  if ! pactl info >/dev/null 2>&1; then
    pulseaudio -D --exit-idle-time=-1 --disallow-exit >/dev/null 2>&1 || true
    for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
    kit_pulse_started=1
  fi
  if ! pactl list short sinks 2>/dev/null | grep -q kit_null; then
    pactl load-module module-null-sink sink_name=kit_null >/dev/null 2>&1 || true
  fi
  pactl set-default-sink kit_null >/dev/null 2>&1 || true
  # A server left from an earlier run may belong to another display: start afresh, unless the
  # caller keeps its services on purpose (then -p gives 2 for the running server, which is fine).
  if [ "${KIT_KEEP_SERVICES:-0}" != 1 ]; then
    /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
    /usr/lib/wine/wineserver -w >/dev/null 2>&1 || true
  fi
  /usr/lib/wine/wineserver -p || true
  export WINEDEBUG=-all LANG=ja_JP.UTF-8
  # The first program of a Wine server starts its background services; started from a test they
  # would inherit the test's output and keep CTest waiting, so start them here, detached.
  "$(dirname "${BASH_SOURCE[0]}")/wine-run" cmd /c exit >/dev/null 2>&1 </dev/null || true
}

# KIT_KEEP_SERVICES=1 leaves the Wine server and the sound server running for later runs.
kit_session_stop() {
  [ "${KIT_KEEP_SERVICES:-0}" = 1 ] && return 0
  /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
  if [ "${kit_pulse_started:-0}" = 1 ]; then pulseaudio --kill >/dev/null 2>&1 || true; fi
  for pid in "${kit_started[@]:-}"; do [ -n "$pid" ] && kill "$pid" 2>/dev/null || true; done
}
