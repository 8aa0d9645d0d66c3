#!/bin/sh
# Builds the program and the benchmarks in release mode, runs every benchmark
# (each generates its own input files, the same bytes for the same sizes, and
# runs its yardstick, the sqlite3 shell's .import of the same rows, in the
# same run) and prints one table. Each benchmark's full output stays in the
# work folder.
#
#   bench/run.sh [--build DIR] [--work DIR] [--departments N] [--batches N]
#                [--lines N] [--fields N] [--stock N] [--debtors N]
#                [--transactions N] [--staging-lines N] [--grvs N] [--stock-txns N]
#                [--invoices N] [--sales N] [--stock-items N] [--shop N] [--only NAME]
#                [--no-4n]
#   bench/run.sh --window [--build DIR] [--work DIR] [--departments N]
#
# The stock receipts and invoices run twice: with 2000 stock items and with
# --stock-items (50000), so that the cost per document can be compared.
# --window runs only the window benchmark: the same file of departments
# through the Department Master window (offscreen) and through
# `iqconvert convert`, and prints window/command (the goal: 1.1 at most).
# --only NAME runs the benchmarks whose name holds NAME (--only shop).
# One form of each kind runs again at four times its size (IQC101 in this
# process, the IQC122 load, IQC410, the whole `iqconvert convert`): the 4N
# column is its time per row at 4N against N (goal: 1.10 at most); --no-4n
# leaves those runs out. The trips/1k column is the run's round trips (its
# summary's: one GO each in the SQL log) per 1,000 rows written (records,
# documents or lines; goal: 20 at most).
#
# Not run by CI: the numbers belong to the machine they were taken on.
set -e
cd "$(dirname "$0")/.."

BUILD=build-release
WORK=
DEPARTMENTS=100000
BATCHES=20000
LINES=1000000
FIELDS=30
STOCK=20000
DEBTORS=50000
TRANSACTIONS=200000
STAGING_LINES=200000
GRVS=20000
STOCK_TXNS=200000
INVOICES=20000
SALES=20000
WINDOW=
SHOP=20000
ONLY=
STOCK_ITEMS=50000
FOUR=1

usage() {
  sed -n '2,20p' "$0" | sed 's/^# \{0,1\}//'
  exit "$1"
}
number() {
  case "$2" in
    '' | *[!0-9]*) echo "run.sh: $1 needs a number" >&2; exit 2 ;;
  esac
}
while [ $# -gt 0 ]; do
  if [ "$1" = --window ]; then WINDOW=1; shift; continue; fi
  if [ "$1" = --no-4n ]; then FOUR=; shift; continue; fi
  [ $# -ge 2 ] || case "$1" in --help | -h) ;; *) echo "run.sh: $1 needs a value" >&2; exit 2 ;; esac
  case "$1" in
    --build) BUILD=$2 ;;
    --work) WORK=$2 ;;
    --departments) number "$1" "$2"; DEPARTMENTS=$2 ;;
    --batches) number "$1" "$2"; BATCHES=$2 ;;
    --lines) number "$1" "$2"; LINES=$2 ;;
    --fields) number "$1" "$2"; FIELDS=$2 ;;
    --stock) number "$1" "$2"; STOCK=$2 ;;
    --debtors) number "$1" "$2"; DEBTORS=$2 ;;
    --transactions) number "$1" "$2"; TRANSACTIONS=$2 ;;
    --staging-lines) number "$1" "$2"; STAGING_LINES=$2 ;;
    --grvs) number "$1" "$2"; GRVS=$2 ;;
    --stock-txns) number "$1" "$2"; STOCK_TXNS=$2 ;;
    --invoices) number "$1" "$2"; INVOICES=$2 ;;
    --sales) number "$1" "$2"; SALES=$2 ;;
    --shop) number "$1" "$2"; SHOP=$2 ;;
    --only) ONLY=$2 ;;
    --stock-items) number "$1" "$2"; STOCK_ITEMS=$2 ;;
    --help | -h) usage 0 ;;
    *) echo "run.sh: unknown argument $1" >&2; usage 2 ;;
  esac
  shift 2
done

command -v sqlite3 >/dev/null || { echo "run.sh: the sqlite3 shell (the yardstick) is not installed" >&2; exit 1; }
if [ -z "$WORK" ]; then
  WORK=$(mktemp -d "${TMPDIR:-/tmp}/iqconvert-bench.XXXXXX")
fi
mkdir -p "$WORK"

BENCHES=$(for f in bench/bench_*.cpp; do basename "$f" .cpp; done)
[ -z "$WINDOW" ] || BENCHES=bench_window
if [ -n "$ONLY" ]; then
  BENCHES=$(for b in $BENCHES; do case "$b" in *"$ONLY"*) echo "$b" ;; esac; done)
fi
echo "Building in $BUILD (release) ..." >&2
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >"$WORK/build.log" 2>&1 &&
  cmake --build "$BUILD" --target iqconvert $BENCHES >>"$WORK/build.log" 2>&1 ||
  { tail -30 "$WORK/build.log" >&2; exit 1; }

: >"$WORK/results"
for bench in $BENCHES; do
  folder="$WORK/$bench"
  rm -rf "$folder" && mkdir -p "$folder"
  case "$bench" in
    bench_batches) set -- "$BATCHES" "$folder" ;;
    bench_gridload) set -- "$LINES" "$FIELDS" "$folder" ;;
    bench_departments | bench_command | bench_window) set -- "$DEPARTMENTS" "$folder" ;;
    bench_stockmaster) set -- "$STOCK" "$folder" ;;
    bench_debtors | bench_creditors) set -- "$DEBTORS" "$folder" ;;
    bench_transactions) set -- "$TRANSACTIONS" "$folder" ;;
    bench_staging) set -- "$STAGING_LINES" "$folder" ;;
    bench_stageddocs) set -- "$GRVS" "$STOCK_TXNS" "$INVOICES" "$SALES" "$folder" ;;
    bench_tillschema) set -- "$folder" ;;
    bench_shop) set -- "$SHOP" "$folder" ;;
    *) set -- ;;
  esac
  echo "Running $bench $*" >&2
  if ! "$BUILD/bench/$bench" "$@" >"$WORK/$bench.log" 2>&1; then
    echo "run.sh: $bench failed (see $WORK/$bench.log)" >&2
    echo "BENCH rows=0 seconds=0 yardstick=0 peak_kib=0 name=$bench FAILED" >>"$WORK/results"
    continue
  fi
  [ "$bench" != bench_window ] || grep -v '^BENCH ' "$WORK/$bench.log" >&2
  grep '^BENCH ' "$WORK/$bench.log" >>"$WORK/results" ||
    echo "BENCH rows=0 seconds=0 yardstick=0 peak_kib=0 name=$bench (no result line)" >>"$WORK/results"
  rm -rf "$folder"
done

# The staged documents again on a stock master of realistic size (when they
# run at all).
case " $(echo $BENCHES) " in *" bench_stageddocs "*)
  folder="$WORK/bench_stageddocs_items"
  rm -rf "$folder" && mkdir -p "$folder"
  echo "Running bench_stageddocs $GRVS 0 $INVOICES $SALES $folder $STOCK_ITEMS" >&2
  if "$BUILD/bench/bench_stageddocs" "$GRVS" 0 "$INVOICES" "$SALES" "$folder" "$STOCK_ITEMS" >"$WORK/bench_stageddocs_items.log" 2>&1; then
    grep '^BENCH ' "$WORK/bench_stageddocs_items.log" >>"$WORK/results" || true
  else
    echo "BENCH rows=0 seconds=0 yardstick=0 peak_kib=0 name=bench_stageddocs ($STOCK_ITEMS stock items) FAILED" >>"$WORK/results"
  fi
  rm -rf "$folder"
;;
esac

# Four times the size, for one form of each kind: the same benchmarks, their
# results apart.
: >"$WORK/results4"
if [ -n "$FOUR" ] && [ -z "$WINDOW" ]; then
  for bench in bench_departments bench_staging bench_stageddocs bench_command; do
    case " $(echo $BENCHES) " in *" $bench "*) ;; *) continue ;; esac
    folder="$WORK/${bench}_4n"
    rm -rf "$folder" && mkdir -p "$folder"
    case "$bench" in
      bench_departments | bench_command) set -- $((4 * DEPARTMENTS)) "$folder" ;;
      bench_staging) set -- $((4 * STAGING_LINES)) "$folder" ;;
      bench_stageddocs) set -- 0 0 $((4 * INVOICES)) $((4 * SALES)) "$folder" ;;
    esac
    echo "Running $bench $* (4N)" >&2
    if "$BUILD/bench/$bench" "$@" >"$WORK/${bench}_4n.log" 2>&1; then
      grep '^BENCH ' "$WORK/${bench}_4n.log" >>"$WORK/results4" || true
    else
      echo "run.sh: $bench at 4N failed (see $WORK/${bench}_4n.log)" >&2
    fi
    rm -rf "$folder"
  done
fi

awk '
  function field(key,   i, kv) {
    for (i = 2; i <= NF; i++) { split($i, kv, "="); if (kv[1] == key) return kv[2] }
    return ""
  }
  BEGIN {
    printf "%-40s %10s %9s %11s %12s %7s %10s %9s %6s\n", "benchmark", "rows", "seconds", "rows/s", "yardstick s",
      "ratio", "peak MiB", "trips/1k", "4N"
  }
  # The 4N runs (the first file): seconds per row by name.
  FILENAME == ARGV[1] {
    name = $0; sub(/.* name=/, "", name)
    if (field("rows") > 0) perRow4[name] = field("seconds") / field("rows")
    next
  }
  {
    name = $0; sub(/.* name=/, "", name)
    rows = field("rows"); s = field("seconds"); y = field("yardstick"); peak = field("peak_kib")
    trips = field("trips_per_k")
    rate = s > 0 ? sprintf("%.0f", rows / s) : "-"
    ratio = y > 0 ? sprintf("%.2f", s / y) : "-"
    four = (name in perRow4) && rows > 0 && s > 0 ? sprintf("%.2f", perRow4[name] / (s / rows)) : "-"
    printf "%-40s %10d %9.2f %11s %12.2f %7s %10.1f %9s %6s\n", name, rows, s, rate, y, ratio, peak / 1024,
      trips == "" ? "-" : trips, four
  }' "$WORK/results4" "$WORK/results"
echo "(ratio: seconds / yardstick seconds; trips/1k: round trips per 1,000 rows written; 4N: time per row at" \
  "4x the rows / at N; outputs in $WORK)" >&2
if [ -n "$WINDOW" ]; then
  grep '^window/command ' "$WORK/bench_window.log" || exit 1
fi
