#!/bin/sh
# The kill harness: runs conversions of a generated stock file and kills them
# (SIGKILL) at spread-out moments, checking after each kill that the database
# is intact and holds whole rows, a prefix of the file; then that a second
# run completes and that two runs at once are refused.
#
#   tools/killharness.sh [KILLS] [BUILD-FOLDER]     (default 60 kills, ./build)
#
# CI runs the same test with 6 kills (ctest: shell/tst_commandline_kill).
set -e
KILLS=${1:-60}
BUILD=${2:-build}
cd "$(dirname "$0")/.."
cmake --build "$BUILD" --target shell_tst_commandline_kill iqconvert
IQC_KILLS=$KILLS QT_QPA_PLATFORM=offscreen "$BUILD/tests/shell_tst_commandline_kill" -maxwarnings 0
