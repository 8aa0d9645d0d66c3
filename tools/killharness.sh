#!/bin/sh
# The kill harness: starts runs on generated input and kills them (SIGKILL)
# at spread-out moments, checking after each kill that the database is intact
# and holds whole rows, a prefix of the input; then that a run that clears
# first completes (and, for conversions, that two runs at once are refused).
# Four kinds of run:
#   convert  iqconvert convert IQC100 on a 6000-item stock file
#   load     iqconvert load IQC122 on a 60000-line stock transaction file
#   process  iqconvert process IQC150 on those 60000 staging rows
#   till     iqconvert upgrade-till on an empty till database (every third
#            kill: --force on a current one): after each kill no table lacks
#            its key and no current version is recorded short of the whole
#            schema; the next upgrade completes it
#
#   tools/killharness.sh [KILLS] [BUILD-FOLDER] [KIND...]
#       KILLS per kind (default 60), ./build, every kind
#
# CI runs the same tests with 6 kills of the conversion and 3 of each other
# kind (ctest: shell/tst_commandline_kill, tillschema/tst_commandline_upgradetill).
set -e
KILLS=${1:-60}
BUILD=${2:-build}
[ $# -gt 0 ] && shift
[ $# -gt 0 ] && shift
FUNCTIONS=
TILL=
[ $# -eq 0 ] && TILL=yes
for kind in "$@"; do
    case $kind in
    convert) FUNCTIONS="$FUNCTIONS killedRunLeavesWholeRows secondRunIsRefused" ;;
    load) FUNCTIONS="$FUNCTIONS killedLoadLeavesFirstLines" ;;
    process) FUNCTIONS="$FUNCTIONS killedProcessLeavesWholeBatches" ;;
    till) TILL=yes ;;
    *) echo "unknown kind $kind: convert, load, process or till" >&2; exit 2 ;;
    esac
done
cd "$(dirname "$0")/.."
if [ $# -eq 0 ] || [ -n "$FUNCTIONS" ]; then
    cmake --build "$BUILD" --target tests_shell iqconvert
    # shellcheck disable=SC2086 # one test function a word
    IQC_KILLS=$KILLS QT_QPA_PLATFORM=offscreen "$BUILD/tests/tests_shell" tst_commandline_kill -maxwarnings 0 $FUNCTIONS
fi
if [ -n "$TILL" ]; then
    cmake --build "$BUILD" --target tests_tillschema iqconvert
    IQC_KILLS=$KILLS QT_QPA_PLATFORM=offscreen "$BUILD/tests/tests_tillschema" tst_commandline_upgradetill -maxwarnings 0 \
        killedUpgradeConverges
fi
