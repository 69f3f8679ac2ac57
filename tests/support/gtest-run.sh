#!/usr/bin/env bash
# Runs a test program for ctest. GoogleTest reports the tests of a suite whose set-up failed as
# skipped, and ctest would count them as not run: every test here runs against real parts, so a
# skip is a failure. Skip lines are renamed on the way through, so ctest judges by the exit code.
"$@" 2>&1 | awk '{ if (index($0, "[  SKIPPED ]")) { s = 1; sub(/\[  SKIPPED \]/, "[ NOT RUN  ]") } print; fflush() } END { exit s }'
rc=("${PIPESTATUS[@]}")
[ "${rc[0]}" -ne 0 ] && exit "${rc[0]}"
exit "${rc[1]}"
