#!/bin/sh
# Runs a test program built with AddressSanitizer and UndefinedBehaviorSanitizer, with their
# settings. Programs it starts (the viewer under test) inherit them.
here=$(cd "$(dirname "$0")" && pwd)

# Any undefined behaviour fails the run, with a stack to find it by.
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:verify_asan_link_order=0"
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"

# Mesa loads its driver with dlopen and unloads it before the leak check runs, which leaves the
# driver's allocations with no module name for a suppression to match. Preloading the driver
# keeps it mapped to the end. (verify_asan_link_order=0 above allows the preload.)
for driver in /usr/lib/*/dri/swrast_dri.so; do
  [ -f "$driver" ] && export LD_PRELOAD="$driver"
done

exec "$@"
