#!/bin/bash
# tools/wine-run under a CTest shard, run as tools/test runs CTest, with tools/test-report after it.
# A test program whose first start ends at once with status 1 and without a word is started once
# more, and the run's summary lists that restart with the test's name and what the first start did,
# also when the second start passes; a program that fails after a word, or passes, is started once.
# Every line a test prints beginning "kit-retry: " (a key or a click the test gave again) is listed
# with the test's name, whether the test passed or failed, also after a long output; a line that only
# mentions it is not. Wine's loader is replaced by a script (KIT_WINE), so this runs on the host.
# Usage: RunSummaryTest.sh <source folder>
set -euo pipefail
root="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/run" "$work/tree"

# Stands in for Wine's loader; the program's name says how it ends.
cat >"$work/wine" <<'EOF'
#!/bin/sh
case "$1" in
  quiet-once.exe)
    [ -e "$KIT_SHARD_ROOT/quiet-once.started" ] || { : >"$KIT_SHARD_ROOT/quiet-once.started"; exit 1; }
    echo "[doctest] Status: SUCCESS!" ;;
  says-and-fails.exe) echo "[doctest] Status: FAILURE!"; exit 1 ;;
  passes.exe) echo "a line that mentions kit-retry: is no retry"; echo "[doctest] Status: SUCCESS!" ;;
  retries-late.exe)
    for line in $(seq 60); do echo "output line $line of a test that prints much before it retries"; done
    echo "kit-retry: right click on entry 1: clicked again, no menu stayed open"
    echo "kit-retry: right click on entry 1: clicked again, no menu showed"
    echo "[doctest] Status: SUCCESS!" ;;
  retries-and-fails.exe) echo "kit-retry: Alt+F on the stage edit window: typed again"; echo "[doctest] Status: FAILURE!"; exit 1 ;;
esac
EOF
chmod +x "$work/wine"

# Tests as tools/test runs them: each on a shard (display and prefix named after it) of a resource
# spec, through tools/wine-run.
printf '{"version":{"major":1,"minor":0},"local":[{"shard":[{"id":"7","slots":1}]}]}\n' >"$work/shards.json"
for test in QuietOnce:quiet-once.exe SaysAndFails:says-and-fails.exe Passes:passes.exe \
  RetriesLate:retries-late.exe RetriesAndFails:retries-and-fails.exe; do
  printf 'add_test([=[tools/%s]=] "%s" "%s")\n' "${test%%:*}" "$root/tools/wine-run" "${test#*:}"
  printf 'set_tests_properties([=[tools/%s]=] PROPERTIES RESOURCE_GROUPS "shard:1" ENVIRONMENT "KIT_WINE=%s;KIT_SHARD_ROOT=%s")\n' \
    "${test%%:*}" "$work/wine" "$work/run"
done >"$work/tree/CTestTestfile.cmake"
source "$root/tools/session.sh"
kit_ctest --test-dir "$work/tree" --resource-spec-file "$work/shards.json" --output-junit "$work/junit.xml" \
  >"$work/ctest.log" 2>&1 || true
summary="$("$root/tools/test-report" "x64=$work/junit.xml")"
echo "$summary"

failures=0
expect() {
  if ! grep -Eq "$1" <<<"$summary"; then
    echo "FAILED: the summary has no line matching: $1"
    failures=$((failures + 1))
  fi
}
expect '^x64: started once more after a start that ended at once without a word:$'
expect '^  tools/QuietOnce: the first start of quiet-once\.exe ended with status 1 after [0-9]+ ms without a word$'
expect '^x64: done again by the tests themselves:$'
expect '^  tools/RetriesLate: right click on entry 1: clicked again, no menu stayed open$'
expect '^  tools/RetriesLate: right click on entry 1: clicked again, no menu showed$'
expect '^  tools/RetriesAndFails: Alt\+F on the stage edit window: typed again$'
expect '^tests: 3 passed, 2 failed, 0 skipped$'
# count what how-many: the summary lists that many lines matching `what`.
count() {
  local listed
  listed="$(grep -c "$1" <<<"$summary" || true)"
  if [ "$listed" != "$2" ]; then
    echo "FAILED: $listed lines matching '$1' listed, $2 expected"
    failures=$((failures + 1))
  fi
}
count 'the first start of' 1
count '^  tools/Retries' 3
count '^  tools/Passes' 0
if [ "$failures" != 0 ]; then
  cat "$work/ctest.log"
  exit 1
fi
echo "restarts and retries listed"
echo "kit-test-end: passed"
