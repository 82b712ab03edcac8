# Sourced by the tools' tests that start sessions of their own on a shard of tools/test, with the
# test's name, after tests/support/ShellTest.sh: a test run elsewhere is skipped; on a shard it gets a scratch folder in the shard's
# run ($scratch) holding a copy of the prepared prefix ($prefix), and both the prefix's Wine server
# and the folder go when the test ends.
if [ -z "${KIT_SHARD_ROOT:-}" ] || [ -z "${CTEST_RESOURCE_GROUP_0_SHARD:-}" ] || [ ! -d "${KIT_WINEPREFIX:-}" ]; then
  kit_test_skip "needs a shard of tools/test (a prepared Wine prefix, a sound server)"
fi
scratch="$(mktemp -d "$KIT_SHARD_ROOT/$1.XXXXXX")"
prefix="$scratch/prefix"
shard_scratch_end() {
  WINEPREFIX="$prefix" /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
  rm -rf "$scratch"
}
trap shard_scratch_end EXIT
cp -a "$KIT_WINEPREFIX/." "$prefix"
