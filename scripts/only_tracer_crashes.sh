#!/usr/bin/env bash
# Exits 0 when every failed test of the last ctest run in <build dir> passed its own checks and failed only
# because LeakSanitizer's tracer crashed at exit (it can, with Mesa's threads about, under load): such a run
# never got its leak check, so it is worth running again. Any other failure exits 1.
set -euo pipefail
log="${1:?usage: only_tracer_crashes.sh <build dir>}/Testing/Temporary/LastTest.log"
[ -f "$log" ] || { echo "no test log at $log" >&2; exit 1; }
awk '
  function close_test() {
    if (name != "" && failed) {
      ++failures
      if (!(tracer && passed)) { print "failed on its own: " name > "/dev/stderr"; ++other }
      else print "its leak check crashed: " name > "/dev/stderr"
    }
    name = ""; failed = 0; tracer = 0; passed = 0
  }
  /^[0-9]+\/[0-9]+ Testing: / { close_test(); name = $3; next }
  /^Tracer caught signal / { tracer = 1 }
  /^\[  PASSED  \] / { passed = 1 }
  /^Test Failed/ { failed = 1 }
  END { close_test(); exit (failures > 0 && other == 0) ? 0 : 1 }
' "$log"
