#!/bin/bash
# A test passes only when its program reached its end. CTest runs the cases of a small test program
# (with the runner's real main), each as the kit's CMake helpers add a test: one that passes passes;
# one that fails, ends early with status 0, crashes, or prints after its end line fails; one that
# prints the skip line is skipped, and one that ends early after it fails. Then every test of this
# build tree must require the same end line.
# Usage: EndLineTest.sh <source folder> <build tree> [<EndCases program>] (the host tree has it)
set -euo pipefail
root="$1"
tree="$2"
program="${3:-}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $1"
  failures=$((failures + 1))
}

# The tests as cmake/Kit.cmake adds them, one case each.
mkdir "$work/project"
{
  echo 'cmake_minimum_required(VERSION 3.20)'
  echo 'project(EndCases NONE)'
  echo "include($root/cmake/Kit.cmake)"
  echo 'enable_testing()'
  for test in Passes:passes Fails:fails EndsEarly:'ends early' Crashes:crashes Skips:skips \
    SkipsThenEndsEarly:'skips and then ends early' PrintsAfterItsEnd:'prints after its end'; do
    echo "kit_doctest(${test%%:*} \"${program:-none}\" \"--test-case=${test#*:}\" --no-version)"
  done
  echo 'kit_test_skips("" Skips SkipsThenEndsEarly)'
} >"$work/project/CMakeLists.txt"
cmake -S "$work/project" -B "$work/build" >/dev/null
ctest --test-dir "$work/build" --show-only=json-v1 >"$work/cases.json"

if [ -n "$program" ]; then
  ctest --test-dir "$work/build" --output-junit "$work/junit.xml" >"$work/ctest.log" 2>&1 || true
  # expect test status: CTest's result for the test (run: passed, fail: failed, notrun: skipped).
  expect() {
    grep -q "<testcase name=\"$1\" .*status=\"$2\"" "$work/junit.xml" || fail "$1 is not reported $2"
  }
  expect Passes run
  expect Fails fail
  expect EndsEarly fail
  expect Crashes fail
  expect Skips notrun
  expect SkipsThenEndsEarly fail
  expect PrintsAfterItsEnd fail
fi

# Every test of the tree requires the end line that the helpers' tests require.
ctest --test-dir "$tree" --show-only=json-v1 >"$work/tree.json"
python3 - "$work/cases.json" "$work/tree.json" >"$work/tree.txt" <<'PY' || fail "tests of the tree pass without reaching their end: $(cat "$work/tree.txt")"
import json, sys
def expression(test):
    for p in test.get("properties", []):
        if p["name"] == "PASS_REGULAR_EXPRESSION":
            return p["value"]
    return None
end = expression(json.load(open(sys.argv[1]))["tests"][0])
tests = json.load(open(sys.argv[2]))["tests"]
loose = [t["name"] for t in tests if not end or expression(t) != end]
print(", ".join(loose) if loose else "%d tests" % len(tests))
sys.exit(1 if loose or not tests else 0)
PY

if [ "$failures" != 0 ]; then
  # The inner tests' end lines are marked, so that they cannot end this test's output as its own.
  sed 's/kit-test-end:/(inner) &/' "$work/ctest.log" 2>/dev/null || true
  exit 1
fi
echo "every test requires its end line: $(cat "$work/tree.txt")"
echo "kit-test-end: passed"
