# Starts and stops what the Windows programs need here: X displays, a sound server and Wine servers.
# Sourced by tools/test and tools/run. kit_session_start gives one display and the kit's prefix, with
# sound; kit_shards_start gives the tests several shards, each with its own display, its own copy of
# the prepared prefix, its own Wine server and a desktop kept open for all its tests, and all of them
# a sound server of the run's own. Several runs can share the machine: a run stops only what it
# started itself (its displays, its sound server, its shards' Wine servers).

export KIT_WINEPREFIX="${KIT_WINEPREFIX:-$HOME/.local/share/actionkit-wine}"
export WINEPREFIX="$KIT_WINEPREFIX"
kit_tools="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
kit_started=()
kit_shard_root=""
kit_shard_displays=()
kit_sound_dir=""
kit_sound_pid=""

# Starts an Xvfb on a display it picks itself (two starting at once never pick the same one) and
# sets kit_display to its name once it accepts connections, kit_display_pid to its process.
kit_display_start() {
  local numberfile
  numberfile="$(mktemp)"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$numberfile" >/dev/null 2>&1 &
  kit_display_pid=$!
  for _ in $(seq 100); do [ -s "$numberfile" ] && break; sleep 0.1; done
  kit_display=":$(head -n 1 "$numberfile")"
  rm -f "$numberfile"
  [ "$kit_display" != ":" ] || { echo "session: Xvfb did not start" >&2; return 1; }
}

# Starts a PulseAudio daemon of this run's own, in a folder of its own, whose only output is a null
# sink kit_null: the sound devices need an output where the machine has none, and a test recording
# the sink must hear this run's programs alone. PULSE_SERVER points everything the run starts at it
# (Wine's sound driver, the recorder), so no other run plays into it or stops it; kit_sound_stop
# stops exactly this daemon. The daemon gets neither the display nor a session bus, which it would
# otherwise look for (and start one through the display).
kit_sound_start() {
  kit_sound_dir="$(mktemp -d /tmp/actionkit-sound.XXXXXX)"
  env -u DISPLAY -u DBUS_SESSION_BUS_ADDRESS \
    PULSE_RUNTIME_PATH="$kit_sound_dir" PULSE_STATE_PATH="$kit_sound_dir" \
    pulseaudio --daemonize=no -n --exit-idle-time=-1 --use-pid-file=no \
    -L "module-native-protocol-unix socket=$kit_sound_dir/native auth-anonymous=1 auth-cookie-enabled=0" \
    -L "module-null-sink sink_name=kit_null" </dev/null >"$kit_sound_dir/daemon.log" 2>&1 &
  kit_sound_pid=$!
  export PULSE_SERVER="unix:$kit_sound_dir/native" PULSE_RUNTIME_PATH="$kit_sound_dir"
  for _ in $(seq 300); do pactl info >/dev/null 2>&1 && return 0; sleep 0.1; done
  # The run goes on without sound; the sound test says that its sink is missing.
  echo "session: the sound server did not start:" >&2
  cat "$kit_sound_dir/daemon.log" >&2
}

kit_sound_stop() {
  [ -n "$kit_sound_pid" ] || return 0
  kill "$kit_sound_pid" 2>/dev/null || true
  wait "$kit_sound_pid" 2>/dev/null || true
  rm -rf "$kit_sound_dir"
  kit_sound_pid=""
  kit_sound_dir=""
}

# Keeps a Wine server alive for the prefix in WINEPREFIX on the display in DISPLAY.
kit_wine_start() {
  /usr/lib/wine/wineserver -p || true
  # The first program of a Wine server starts its background services; started from a test they
  # would inherit the test's output and keep CTest waiting, so start them here, detached.
  KIT_WINEPREFIX="$WINEPREFIX" "$kit_tools/wine-run" cmd /c exit >/dev/null 2>&1 </dev/null || true
}

# The prefix's Wine server is not the run's own: every program on the prefix uses it (tools/run
# editor and tools/run game at once), so the run never stops it. It ends by itself a few seconds
# after the last program; KIT_KEEP_SERVICES=1 keeps it, with its services, for later runs. A sound
# server the caller already reaches (a person's desktop) plays the sounds; without one the run
# starts its own.
kit_session_start() {
  if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
    kit_display_start
    kit_started+=("$kit_display_pid")
    export DISPLAY="$kit_display"
  fi
  pactl info >/dev/null 2>&1 || kit_sound_start
  export WINEDEBUG=-all LANG=ja_JP.UTF-8
  if [ "${KIT_KEEP_SERVICES:-0}" = 1 ]; then kit_wine_start; fi
}

# kit_shards_start count: starts that many shards and writes the CTest resource spec that hands
# them out, one test at a time each, to KIT_SHARD_SPEC. A shard is named after its display number:
# display ":N" with the prefix $KIT_SHARD_ROOT/N (tools/wine-run picks them for the test).
# The prefixes are copies of the prepared one, so each test run starts from the same state.
kit_shards_start() {
  local count="$1" shard ids=() steps=() step
  kit_shard_root="$(mktemp -d /tmp/actionkit-shards.XXXXXX)"
  export KIT_SHARD_ROOT="$kit_shard_root" KIT_SHARD_SPEC="$kit_shard_root/shards.json"
  kit_sound_start
  for _ in $(seq "$count"); do
    kit_display_start || return 1
    kit_shard_displays+=("$kit_display_pid")
    ids+=("${kit_display#:}")
    cp -a "$KIT_WINEPREFIX" "$kit_shard_root/${kit_display#:}" &
    steps+=("$!")
  done
  for step in "${steps[@]}"; do wait "$step" || return 1; done
  # Wine's own notes on why a window or a device could not be made show in a failed test's output.
  export WINEDEBUG=-all,err+winediag LANG=ja_JP.UTF-8
  steps=()
  for shard in "${ids[@]}"; do
    (
      export DISPLAY=":$shard" WINEPREFIX="$kit_shard_root/$shard"
      kit_wine_start
      kit_desktop_keep "$shard"
    ) &
    steps+=("$!")
  done
  for step in "${steps[@]}"; do wait "$step"; done
  local entries
  entries="$(printf '{"id":"%s","slots":1},' "${ids[@]}")"
  printf '{"version":{"major":1,"minor":0},"local":[{"shard":[%s]}]}\n' "${entries%,}" >"$KIT_SHARD_SPEC"
}

# Keeps the desktop of shard N (in DISPLAY and WINEPREFIX) open while the shard lives. Wine
# closes a desktop one second after its last program ends, and its explorer.exe quits; a test that
# starts at that moment can join the closing desktop and is then left without a desktop window,
# so that every window and dialog it opens fails. A program that stays on the desktop keeps it,
# and its explorer.exe, for all the shard's tests: cmd waiting for a key on a pipe that nobody
# writes to (opened for reading and writing, so it never ends), with no window of its own.
# Under load the keeper may come after the first desktop has closed; the shard's first test then
# starts the explorer.exe that the keeper holds, and tools/wine-run keeps it off the test's output.
kit_desktop_keep() {
  local pipe="$kit_shard_root/$1.desktop"
  mkfifo "$pipe"
  KIT_WINEPREFIX="$WINEPREFIX" "$kit_tools/wine-run" cmd /c pause <>"$pipe" >/dev/null 2>&1 &
}

kit_shards_stop() {
  [ -n "$kit_shard_root" ] || return 0
  local prefix
  for prefix in "$kit_shard_root"/*/; do
    WINEPREFIX="${prefix%/}" /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
    WINEPREFIX="${prefix%/}" /usr/lib/wine/wineserver -w >/dev/null 2>&1 || true
  done
  for pid in "${kit_shard_displays[@]:-}"; do [ -n "$pid" ] && kill "$pid" 2>/dev/null || true; done
  rm -rf "$kit_shard_root"
  kit_shard_root=""
  kit_shard_displays=()
}

# Stops what this run started: its shards (their Wine servers, displays and prefixes), its sound
# server and, unless KIT_KEEP_SERVICES=1 keeps it for the Wine server kept above, its display.
kit_session_stop() {
  kit_shards_stop
  kit_sound_stop
  [ "${KIT_KEEP_SERVICES:-0}" = 1 ] && return 0
  for pid in "${kit_started[@]:-}"; do [ -n "$pid" ] && kill "$pid" 2>/dev/null || true; done
}
