#!/bin/bash
# The shell test of EndLineTest.sh: each case ends as a shell test can end, with the shell tests'
# own helpers (tests/support/ShellTest.sh); two of them start the EndCases program as a shell test
# starts a doctest program.
# Usage: EndCases.sh <case> [<command of the EndCases program>...]
set -euo pipefail
source "$(dirname "$0")/../support/ShellTest.sh"
name="$1"
shift
case "$name" in
  "passes")
    kit_test_passed
    printf '  \n\n' ;;
  "ends with status 1 after its end")
    kit_test_passed
    exit 1 ;;
  "prints text after its end")
    kit_test_passed
    echo "終わりの後の文字" ;;
  "skips")
    kit_test_skip "no such device here" ;;
  # As the shell tests skipped before they had an end line.
  "skips by its status")
    echo "skipped: no such device here"
    exit 77 ;;
  "runs a passing program")
    kit_doctest_run "$@" --test-case=passes --no-version
    kit_test_passed ;;
  "runs a program that ends early")
    kit_doctest_run "$@" "--test-case=ends early" --no-version
    kit_test_passed ;;
  *)
    echo "no such case: $name"
    exit 1 ;;
esac
