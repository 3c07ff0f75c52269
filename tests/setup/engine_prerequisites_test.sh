#!/usr/bin/env bash
# The Chromium engine and its tests are always part of the build: without nlohmann's JSON header
# (package nlohmann-json3-dev) configuring fails and names the package, instead of leaving the
# engine and its tests out with a warning that scrolls by.
#   engine_prerequisites_test.sh <cmake> <toolchain file> <node> <work folder>
set -u
cmake=${1:?cmake} toolchain=${2:?toolchain file} node=${3:?node} work=${4:?work folder}
top=$(cd "$(dirname "$0")/../.." && pwd)

failures=0 passes=0
check() {  # check NAME CONDITION-RESULT DETAIL
  if [ "$2" = 0 ]; then echo "ok   $1"; passes=$((passes + 1)); else echo "FAIL $1: $3"; failures=$((failures + 1)); fi
}

rm -rf "$work"
mkdir -p "$work/empty"
# A folder without nlohmann/json.hpp given where the header is looked for.
"$cmake" -S "$top" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DTAMREL_NODE="$node" \
  -DTAMREL_NLOHMANN_DIR="$work/empty" >"$work/configure.log" 2>&1
status=$?
check "configuring without nlohmann/json.hpp fails" "$([ $status -ne 0 ]; echo $?)" "status $status"
check "the failure names the header and the package" \
  "$(grep -q 'nlohmann/json.hpp' "$work/configure.log" && grep -q 'nlohmann-json3-dev' "$work/configure.log"; echo $?)" \
  "$(grep -v '^--' "$work/configure.log" | tail -n 8)"
check "the failure is an error, not a warning" "$(grep -q 'CMake Error' "$work/configure.log"; echo $?)" \
  "$(grep -v '^--' "$work/configure.log" | tail -n 8)"

echo "$passes passed, $failures failed"
[ $failures -eq 0 ]
