#!/bin/sh
# Runs a test program built with the sanitizers (the sanitize build's test launcher); their
# options come from the sanitize test preset, and the viewer under test inherits them.
# Mesa loads its driver with dlopen and unloads it before the leak check runs, which leaves the
# driver's allocations with no module name for a suppression (lsan.supp) to match: preloading
# the driver keeps it mapped to the end (the preset's verify_asan_link_order=0 allows it).
# Run by ctest, in the sanitize build.
for driver in /usr/lib/*/dri/swrast_dri.so; do
  [ -f "$driver" ] && export LD_PRELOAD="$driver"
done
exec "$@"
