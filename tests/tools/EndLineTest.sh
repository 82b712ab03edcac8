#!/bin/bash
# A test passes only when its program reached its end. CTest runs the cases of a small test program
# (with the runner's real main) and of a small shell test, each as the kit's CMake helpers add a test
# in this build tree (the Windows tree's program under Wine): one that passes passes, with blanks and
# line ends after its end line; one that fails, runs no case, ends early with status 0, crashes,
# prints after its end line or ends with another status after it fails; one that prints the skip
# line and then its passing end is skipped, and one that ends early or fails after it, or skips by
# its exit status, fails; a shell test that runs the program passes only when the program reached
# its passing end. Then every test of this build tree must require the same end line, skip only as
# the helpers' tests skip, and start through one of their launchers.
# Usage: EndLineTest.sh <source folder> <build tree> <EndCases program>
set -euo pipefail
source "$(dirname "$0")/../support/ShellTest.sh"
root="$1"
tree="$2"
program="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $1"
  failures=$((failures + 1))
}
# The cases are configured as the tree is: for Windows with its toolchain file.
toolchain="$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$tree/CMakeCache.txt")"

# The tests as cmake/Kit.cmake adds them, one case each.
mkdir "$work/project"
project="$work/project/CMakeLists.txt"
{
  echo 'cmake_minimum_required(VERSION 3.20)'
  echo 'project(EndCases NONE)'
  echo "include($root/cmake/Kit.cmake)"
  echo 'enable_testing()'
} >"$project"
expectations=()
# add test status helper arguments...: a test that the helper (kit_doctest, kit_shell_test) adds with
# the arguments, which CTest must report with the status (run: passed, fail: failed, notrun: skipped).
add() {
  local test="$1" status="$2" helper="$3"
  shift 3
  { printf '%s(%s' "$helper" "$test"; printf ' "%s"' "$@"; echo ')'; } >>"$project"
  expectations+=("$test $status")
}
# program test status case: a case of the EndCases program.
program() {
  add "$1" "$2" kit_doctest "$program" "--test-case=$3" --no-version
}
# shell test status case arguments...: a case of EndCases.sh.
shell() {
  add "$1" "$2" kit_shell_test "$root/tests/tools/EndCases.sh" "${@:3}"
}
program Passes run passes
program Fails fail fails
program MatchesNoCase fail 'no such case'
program EndsEarly fail 'ends early'
program Crashes fail crashes
program Skips notrun skips
program SkipsThenEndsEarly fail 'skips and then ends early'
program SkipsThenFails fail 'skips and then fails'
if [ -z "$toolchain" ]; then
  program PrintsAfterItsEnd fail 'prints after its end'
  program EndsWithStatus1AfterItsEnd fail 'ends with status 1 after its end'
else
  # A Windows test program runs no exit handler after its end line; Wine's own end of it can still
  # give it a status of its own afterwards. A Windows program of Wine's stands in for that.
  add EndsWithStatus1AfterItsEnd fail kit_doctest cmd /c 'echo kit-test-end: passed& exit 1'
fi
shell ShellPasses run passes
shell ShellEndsWithStatus1AfterItsEnd fail 'ends with status 1 after its end'
shell ShellPrintsTextAfterItsEnd fail 'prints text after its end'
shell ShellSkips notrun skips
shell ShellSkipsByItsStatus fail 'skips by its status'
shell ShellRunsAPassingProgram run 'runs a passing program' '${KIT_PROGRAM_RUN}' "$program"
shell ShellRunsAProgramThatEndsEarly fail 'runs a program that ends early' '${KIT_PROGRAM_RUN}' "$program"
echo 'kit_test_skips("" Skips SkipsThenEndsEarly SkipsThenFails ShellSkips ShellSkipsByItsStatus)' >>"$project"
cmake -S "$work/project" -B "$work/build" ${toolchain:+"-DCMAKE_TOOLCHAIN_FILE=$toolchain"} >/dev/null
ctest --test-dir "$work/build" --show-only=json-v1 >"$work/cases.json"

ctest --test-dir "$work/build" -j 4 -V --output-junit "$work/junit.xml" >"$work/ctest.log" 2>&1 || true
for expectation in "${expectations[@]}"; do
  read -r test status <<<"$expectation"
  grep -q "<testcase name=\"$test\" .*status=\"$status\"" "$work/junit.xml" || fail "$test is not reported $status"
done

# Every test of the tree requires the end line that the helpers' tests require, skips only after it
# and never by its exit status, and starts through a launcher that the helpers' tests start through.
ctest --test-dir "$tree" --show-only=json-v1 >"$work/tree.json"
python3 - "$work/cases.json" "$work/tree.json" >"$work/tree.txt" <<'PY' || fail "tests of the tree that pass without reaching their end: $(cat "$work/tree.txt")"
import json, sys
def value(test, name):
    for p in test.get("properties", []):
        if p["name"] == name:
            return p["value"]
    return None
cases = json.load(open(sys.argv[1]))["tests"]
end = value(cases[0], "PASS_REGULAR_EXPRESSION")
launchers = {case["command"][0] for case in cases}
tests = json.load(open(sys.argv[2]))["tests"]
faults = []
for test in tests:
    name = test["name"]
    if not end or value(test, "PASS_REGULAR_EXPRESSION") != end:
        faults.append(name + ": not the end expression")
    skips = value(test, "SKIP_REGULAR_EXPRESSION") or []
    if any(not (s.startswith("skipped: ") and s.endswith(".*" + end[0])) for s in skips):
        faults.append(name + ": a skip expression without the end")
    if value(test, "SKIP_RETURN_CODE") is not None:
        faults.append(name + ": skips by its exit status")
    if test.get("command", [""])[0] not in launchers:
        faults.append(name + ": not started by " + " or ".join(sorted(launchers)))
shown = faults[:5] + (["and %d more" % (len(faults) - 5)] if len(faults) > 5 else [])
print("; ".join(shown) if faults else "%d tests" % len(tests))
sys.exit(1 if faults or not tests else 0)
PY

if [ "$failures" != 0 ]; then
  # The inner tests' end lines are marked, so that they cannot end this test's output as its own.
  sed 's/kit-test-end:/(inner) &/' "$work/ctest.log"
  exit 1
fi
echo "${#expectations[@]} cases as expected; every test requires its end line: $(cat "$work/tree.txt")"
kit_test_passed
