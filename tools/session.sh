# Starts and stops what the Windows programs need here: X displays, a sound server and Wine servers.
# Sourced by tools/test and tools/run. kit_session_start gives one display and the kit's prefix, with
# sound; kit_shards_start gives the tests several shards, each with its own display, its own copy of
# the prepared prefix, its own Wine server and a desktop kept open for all its tests, and all of them
# a sound server of the run's own. Several runs can share the machine: a run stops only what it
# started itself, and all of that ends with the run, even when the run is killed (kit_run_mark).

export KIT_WINEPREFIX="${KIT_WINEPREFIX:-$HOME/.local/share/actionkit-wine}"
export WINEPREFIX="$KIT_WINEPREFIX"
kit_tools="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
kit_run_dir=""
kit_shard_root=""
kit_session_display=""

# The run's folder, /tmp/actionkit-run.XXXXXX, holds what the run keeps on disk (the sound server's
# socket, the shards' prefixes), and its path marks the run's processes: each carries it as KIT_RUN
# in its environment (the displays and the sound server always; with kit_run_mark everything started
# afterwards, Wine servers and Wine programs included). A watcher outside the run's process group and
# session (so a closed terminal leaves it be) looks every second whether the run's shell is still
# there; once it is gone, however it ended, the watcher ends what carries the mark and removes the
# folder. Another run's processes carry another folder, so no run stops what it did not start. A run
# that ends by kit_session_stop does the same itself and removes the folder, and the watcher goes.
kit_run_begin() {
  [ -n "$kit_run_dir" ] && return 0
  kit_run_dir="$(mktemp -d /tmp/actionkit-run.XXXXXX)"
  setsid env -u KIT_RUN bash -c 'source "$1"; kit_run_watch "$2" "$3"' kit-run-watch "$kit_tools/session.sh" \
    "$$" "$kit_run_dir" </dev/null >/dev/null 2>&1 &
}

# From here on everything the run starts carries its mark and ends with it.
kit_run_mark() {
  kit_run_begin
  export KIT_RUN="$kit_run_dir"
}

# The moment a process started (clock ticks since boot); empty once it is gone. A process id taken
# again by a later process gives another moment. The process can end while it is read: the shell
# opens the file before it applies a redirection written after it, so the read's errors go to
# /dev/null around it.
kit_started_at() {
  local stat
  { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 0
  stat="${stat##*) }"
  set -- $stat
  echo "${20}"
}

kit_run_watch() {
  local run="$1" dir="$2" born
  born="$(kit_started_at "$run")"
  while [ -d "$dir" ] && [ "$(kit_started_at "$run")" = "$born" ]; do sleep 1; done
  if [ -d "$dir" ]; then kit_run_end "$dir"; fi
}

# kit_run_pids folder [servers]: the processes that carry the run's mark, but the shell asking and,
# unless "servers" is given, the Wine servers.
kit_run_pids() {
  local file pid comm
  for file in $(grep -lzxF "KIT_RUN=$1" /proc/[0-9]*/environ 2>/dev/null); do
    pid="${file#/proc/}"
    pid="${pid%/environ}"
    if [ "$pid" = "$$" ] || [ "$pid" = "$BASHPID" ]; then continue; fi
    comm=""
    { read -r comm <"/proc/$pid/comm"; } 2>/dev/null || continue
    if [ "${2:-}" != servers ] && [[ "$comm" == wineserver* ]]; then continue; fi
    echo "$pid"
  done
  return 0
}

# Ends everything that carries the run's mark and removes its folder. The run's processes are held
# first, so that none starts another (a test runner its next test); the Wine servers then end with
# their programs, and remove their sockets; the rest is asked to end (the displays remove theirs),
# and what is left after a few seconds is killed. A Wine server leaves its folder (a lock file named
# after the prefix's inode) behind; the prefix goes with the run, so its folder goes too.
kit_run_end() {
  local dir="$1" pids pid prefix folder server_dirs=() round
  for round in 1 2 3; do
    kill -STOP $(kit_run_pids "$dir") 2>/dev/null || true
  done
  for pid in $(kit_run_pids "$dir" servers); do
    folder="$(readlink "/proc/$pid/cwd" || true)"
    if [[ "$folder" =~ /server-[0-9a-f]+-[0-9a-f]+$ ]]; then server_dirs+=("$folder"); fi
  done
  for prefix in "$dir"/[0-9]*/; do
    [ -d "$prefix" ] || continue
    WINEPREFIX="${prefix%/}" /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
    WINEPREFIX="${prefix%/}" /usr/lib/wine/wineserver -w >/dev/null 2>&1 || true
  done
  pids="$(kit_run_pids "$dir" servers)"
  kill -TERM $pids 2>/dev/null || true
  kill -CONT $pids 2>/dev/null || true
  for round in $(seq 30); do
    pids="$(kit_run_pids "$dir" servers)"
    [ -n "$pids" ] || break
    sleep 0.1
  done
  kill -KILL $pids 2>/dev/null || true
  rm -rf "$dir" "${server_dirs[@]}"
}

# Starts an Xvfb on a display it picks itself (two starting at once never pick the same one) and
# sets kit_display to its name once it accepts connections. The display carries the run's mark, so
# it ends with the run, unless "keep" is given.
kit_display_start() {
  local numberfile mark=()
  kit_run_begin
  [ "${1:-}" = keep ] || mark=(KIT_RUN="$kit_run_dir")
  numberfile="$(mktemp)"
  env "${mark[@]}" Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$numberfile" >/dev/null 2>&1 &
  for _ in $(seq 100); do [ -s "$numberfile" ] && break; sleep 0.1; done
  kit_display=":$(head -n 1 "$numberfile")"
  rm -f "$numberfile"
  [ "$kit_display" != ":" ] || { echo "session: Xvfb did not start" >&2; return 1; }
}

# Starts a PulseAudio daemon of this run's own, in the run's folder, whose only output is a null
# sink kit_null: the sound devices need an output where the machine has none, and a test recording
# the sink must hear this run's programs alone. PULSE_SERVER points everything the run starts at it
# (Wine's sound driver, the recorder), so no other run plays into it or stops it. The daemon gets
# neither the display nor a session bus, which it would otherwise look for (and start one through
# the display).
kit_sound_start() {
  local sound
  kit_run_begin
  sound="$kit_run_dir/sound"
  mkdir -p "$sound"
  env -u DISPLAY -u DBUS_SESSION_BUS_ADDRESS KIT_RUN="$kit_run_dir" \
    PULSE_RUNTIME_PATH="$sound" PULSE_STATE_PATH="$sound" \
    pulseaudio --daemonize=no -n --exit-idle-time=-1 --use-pid-file=no \
    -L "module-native-protocol-unix socket=$sound/native auth-anonymous=1 auth-cookie-enabled=0" \
    -L "module-null-sink sink_name=kit_null" </dev/null >"$sound/daemon.log" 2>&1 &
  export PULSE_SERVER="unix:$sound/native" PULSE_RUNTIME_PATH="$sound"
  for _ in $(seq 300); do pactl info >/dev/null 2>&1 && return 0; sleep 0.1; done
  # The run goes on without sound; the sound test says that its sink is missing.
  echo "session: the sound server did not start:" >&2
  cat "$sound/daemon.log" >&2
}

# kit_ctest ctest arguments...: CTest as the runs call it. Each test's whole output is kept, also when
# it passes (CTest keeps only its first kilobyte by default), so that the run's summary finds every
# line that it lists (tools/test-report), wherever it stands in the output.
kit_ctest() {
  ctest --test-output-size-passed 1048576 --test-output-size-failed 1048576 "$@"
}

# Says once, where the machine refuses to start programs without address randomisation, that a Wine
# start may then fail now and again (tools/no-aslr tells why).
kit_layout_check() {
  setarch "$(uname -m)" -R true 2>/dev/null && return 0
  echo "session: this machine keeps address randomisation on (setarch -R is refused): about one Wine start in 7,700 may end at once" >&2
}

# Keeps a Wine server alive for the prefix in WINEPREFIX on the display in DISPLAY.
kit_wine_start() {
  /usr/lib/wine/wineserver -p || true
  # The first program of a Wine server starts its background services; started from a test they
  # would inherit the test's output and keep CTest waiting, so start them here, detached.
  KIT_WINEPREFIX="$WINEPREFIX" "$kit_tools/wine-run" cmd /c exit >/dev/null 2>&1 </dev/null || true
}

# On a display the caller gives (a person's desktop), the prefix's Wine server is not the run's own:
# every program on the prefix uses it (tools/run editor and tools/run game at once), so the run never
# stops it. It ends by itself a few seconds after the last program; KIT_KEEP_SERVICES=1 keeps it,
# with its services and the display started here, for later runs. A run that starts its own display
# gets its own copy of the prepared prefix too, named like a shard's so that it ends with the run:
# a Wine server serves one display, and a program that joined another run's server would draw on
# its own display with the other display's desktop (Wine then fails on window numbers of the wrong
# display). A sound server the caller already reaches plays the sounds; without one the run starts
# its own.
kit_session_start() {
  local keep=""
  [ "${KIT_KEEP_SERVICES:-0}" = 1 ] && keep=keep
  if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
    kit_display_start $keep
    export DISPLAY="$kit_display"
    if [ -z "$keep" ]; then
      kit_session_display="$kit_display"
      kit_session_prefix
    fi
  fi
  pactl info >/dev/null 2>&1 || kit_sound_start
  kit_layout_check
  export WINEDEBUG=-all LANG=ja_JP.UTF-8
  if [ -n "$keep" ]; then kit_wine_start; fi
}

kit_session_prefix() {
  local prefix="$kit_run_dir/${kit_display#:}"
  cp -a "$KIT_WINEPREFIX" "$prefix" || return 1
  export KIT_WINEPREFIX="$prefix" WINEPREFIX="$prefix"
}

# kit_shards_start count: starts that many shards and writes the CTest resource spec that hands
# them out, one test at a time each, to KIT_SHARD_SPEC. A shard is named after its display number:
# display ":N" with the prefix $KIT_SHARD_ROOT/N, in the run's folder (tools/wine-run picks them for
# the test). The prefixes are copies of the prepared one, so each test run starts from the same state.
kit_shards_start() {
  local count="$1" shard ids=() steps=() step
  kit_run_mark
  kit_shard_root="$kit_run_dir"
  export KIT_SHARD_ROOT="$kit_shard_root" KIT_SHARD_SPEC="$kit_shard_root/shards.json"
  kit_layout_check
  kit_sound_start
  for _ in $(seq "$count"); do
    kit_display_start || return 1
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

# kit_display_clients display: the processes that may hold a connection to the display: those that
# have it in their environment and the X library loaded (a Wine program's, its desktop's).
kit_display_clients() {
  local file pid
  for file in $(grep -lzxF "DISPLAY=$1" /proc/[0-9]*/environ 2>/dev/null); do
    pid="${file#/proc/}"
    pid="${pid%/environ}"
    if grep -qF libX11 "/proc/$pid/maps" 2>/dev/null; then echo "$pid"; fi
  done
  return 0
}

# Stops what this run started: its shards (their Wine servers, displays and prefixes), its sound
# server and its display (unless KIT_KEEP_SERVICES=1 keeps that one for the Wine server kept above).
# The prefix's Wine server is not the run's own, and the desktop of its programs (explorer.exe)
# stays on the run's display for a second after the last program: a display ended under it makes
# it print that its X connection broke. So the display ends once its clients have gone, or after
# ten seconds (another program on the prefix can keep the desktop open).
kit_session_stop() {
  [ -n "$kit_run_dir" ] || return 0
  if [ -n "$kit_session_display" ]; then
    for _ in $(seq 100); do
      [ -n "$(kit_display_clients "$kit_session_display")" ] || break
      sleep 0.1
    done
    kit_session_display=""
  fi
  kit_run_end "$kit_run_dir"
  kit_run_dir=""
  kit_shard_root=""
}
