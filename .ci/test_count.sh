# shellcheck shell=bash
# CI's count of the tests that its stages ran. Source it; it only defines functions.

# count_tests LOG: the tests that LOG counts, as "P passed, F failed". It reads two kinds of
# line: ctest's "N% tests passed, F tests failed out of T" (skipped ones count as passed there:
# those its list of tests that did not run calls Skipped are taken off); and pytest's summary, "=== P passed, F failed, E errors, S
# skipped in 12.3s ===" in any order, its errors counted as failed and its subtests' failures
# too. Fails when any failed, or when a line that looks like a count is neither, counts more
# failed than run, or (pytest's) counts no test run, all skipped say: a count that cannot be
# read is no count of nought.
count_tests() {
  awk '
    function unread() { print "FAIL: not a count of tests: " $0; bad = 1 }
    /^=+ .* in [0-9.]+s( \([0-9:]+\))? =+$/ {
      line = $0
      sub(/^=+ /, "", line)
      sub(/ in [0-9.]+s( \([0-9:]+\))? =+$/, "", line)
      n = split(line, items, ", ")
      ran = 0; lost = 0; ok = 1
      for (i = 1; i <= n; ++i) {
        if (items[i] ~ /^[0-9]+ (subtests )?(passed|failed|errors?|skipped|deselected|xfailed|xpassed|warnings?)$/) {
          count = items[i] + 0
          if (items[i] ~ /subtests/) { if (items[i] ~ /failed$/) lost += count; continue }
          if (items[i] ~ / passed$/) ran += count
          else if (items[i] ~ / (failed|errors?)$/) { ran += count; lost += count }
        } else ok = 0
      }
      if (!ok || ran == 0) { unread(); next }
      failed += lost; total += ran
      next
    }
    /tests (passed|failed)/ || /^=+ .*(passed|failed|errors?|skipped|no tests ran)/ {
      if ($0 ~ /^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+$/ && $4 + 0 <= $NF + 0) {
        failed += $4; total += $NF
      } else unread()
    }
    /^\t *[0-9]+ - .* \(Skipped\)$/ { skipped += 1; next }
    END {
      if (skipped > total - failed) { print "FAIL: more skipped than passed: " skipped; bad = 1 }
      else total -= skipped
      printf "%d passed, %d failed\n", total - failed, failed
      exit bad || failed > 0
    }' "$1"
}

# some_tests_passed LOG: count_tests LOG, which must also count at least one test passed: a
# stage whose tests were all left out or skipped, or found none, has proven nothing.
some_tests_passed() {
  local counted
  counted=$(count_tests "$1") || {
    echo "$counted"
    return 1
  }
  echo "$counted"
  [[ "$counted" =~ ^[1-9][0-9]*\ passed ]] || {
    echo "FAIL: no test passed"
    return 1
  }
}
