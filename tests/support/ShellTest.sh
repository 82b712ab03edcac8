# Sourced by the shell tests (kit_shell_test in cmake/Kit.cmake): how a shell test ends, passing or
# skipped, and how it runs a doctest program of ours, judged by its end line as CTest judges one.

# kit_test_passed: the test's last line, once everything it checks passed.
kit_test_passed() {
  echo "kit-test-end: passed"
}

# kit_test_skip reason: ends the test, reported skipped with the reason (kit_test_skips in
# cmake/Kit.cmake): the skip line, then the end line, and status 0. No exit status skips a test:
# one that ends in any other way after its skip line fails.
kit_test_skip() {
  echo "skipped: $1"
  kit_test_passed
  exit 0
}

# kit_doctest_run command...: runs a doctest program of ours (the program with its arguments, or
# tools/wine-run and those) asked for its end line, prints its output with that line marked as the
# program's own (it cannot end the test's output as the test's end), and succeeds only when the
# program reached its passing end line, with nothing but blanks after it, and ended with status 0.
# A program that ends early with status 0 (an exit inside the code under test) fails. The output
# goes through a file: a Wine process that the program starts and that outlives it (the desktop's
# explorer.exe) would hold a pipe open, and a reader of the pipe would wait for it.
kit_doctest_run() {
  local output status=0 reached=1
  output="$(mktemp)"
  KIT_END_LINE=1 "$@" >"$output" 2>&1 || status=$?
  sed 's/kit-test-end:/(inner) &/' "$output"
  LC_ALL=C awk '{ sub(/\r$/, "") } NF { last = $0 } END { exit last != "kit-test-end: passed" }' "$output" || reached=0
  rm -f "$output"
  [ "$status" = 0 ] && [ "$reached" = 1 ]
}
