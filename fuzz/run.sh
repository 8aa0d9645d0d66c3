#!/bin/sh
# Builds the fuzz targets with clang (-fsanitize=fuzzer,address,undefined) in
# fuzz/build and runs each for a while. Not part of CI: CI runs the saved
# inputs (fuzz/regressions/<target>/) through the regression test.
#
#   fuzz/run.sh [-t SECONDS] [TARGET...]
#     -t SECONDS  how long each target runs (default 60)
#     TARGET      exportreader filelines tsql settings gateway (default: all)
#
# A crashing input is written to fuzz/crashes/<target>/; copy it into
# fuzz/regressions/<target>/ with the fix, so that CI keeps trying it.
set -e
SECONDS_EACH=60
if [ "$1" = "-t" ]; then SECONDS_EACH=$2; shift 2; fi
TARGETS=${*:-"exportreader filelines tsql settings gateway"}
cd "$(dirname "$0")"

if ! command -v clang++ >/dev/null 2>&1; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get install -y -qq --no-install-recommends clang >/dev/null
fi
CC=clang CXX=clang++ cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel 2

for t in $TARGETS; do
  mkdir -p "corpus/$t" "crashes/$t"
  # The saved inputs seed the run; what it learns stays in fuzz/corpus/.
  echo "fuzzing $t for $SECONDS_EACH s"
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    "build/fuzz_$t" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="crashes/$t/" "corpus/$t" "regressions/$t" 2>&1 | tail -n 3
done
