#!/usr/bin/env bash
# CMakePresets.json is the one description of the configuration: cmake, cmake --build and ctest
# read its presets; "test" (what configure.sh, build.sh and test.sh use) configures the plug-in
# with the engines, the tools and the tests, "release" what the main command's release and
# example run need (the plug-in, the Chromium engine and the runner) without the tests. The tests
# need the engines and the tools: configuring them without either stops with a message.
#   presets_test.sh <cmake> <ctest> <node> <work folder>
set -u
cmake=${1:?cmake} ctest=${2:?ctest} node=${3:?node} work=${4:?work folder}
top=$(cd "$(dirname "$0")/../.." && pwd)

failures=0 passes=0
check() {  # check NAME CONDITION-RESULT DETAIL
  if [ "$2" = 0 ]; then echo "ok   $1"; passes=$((passes + 1)); else echo "FAIL $1: $3"; failures=$((failures + 1)); fi
}
rm -rf "$work" && mkdir -p "$work"

# Which presets each tool reads: tool | command | presets it must list.
listings=(
  "cmake" "$cmake --list-presets" "test release"
  "cmake --build" "$cmake --build --list-presets" "test release"
  "ctest" "$ctest --list-presets" "test"
)
for ((i = 0; i < ${#listings[@]}; i += 3)); do
  tool=${listings[i]} command=${listings[i + 1]} names=${listings[i + 2]}
  (cd "$top" && $command) >"$work/list.txt" 2>&1
  status=$?
  listed=0
  for n in $names; do grep -q "^ *\"$n\"" "$work/list.txt" || listed=1; done
  check "$tool reads the presets ($names)" "$([ $status -eq 0 ] && [ $listed -eq 0 ]; echo $?)" \
    "status $status: $(cat "$work/list.txt")"
done

# configure_preset NAME FOLDER [ARGS...]: configures, then prints the build's target list.
configure_preset() {
  local name=$1 folder=$2
  shift 2
  "$cmake" -S "$top" --preset "$name" -B "$folder" "$@" >"$work/$name.log" 2>&1 &&
    "$cmake" --build "$folder" --target help
}
targets=$(configure_preset test "$work/test" -DTAMREL_NODE="$node")
status=$?
check "the test preset configures, in the folder it is given, what build.sh and test.sh build" \
  "$([ $status -eq 0 ] && grep -qw zkTamrelDesk <<<"$targets" && grep -qw tamrel_runner <<<"$targets" &&
    grep -qw ChromiumWebView2Loader <<<"$targets" && [ -f "$work/test/CTestTestfile.cmake" ]; echo $?)" \
  "status $status: $(tail -5 "$work/test.log")"

targets=$(configure_preset release "$work/release")
status=$?
check "the release preset configures the plug-in, the Chromium engine and the runner, no test" \
  "$([ $status -eq 0 ] && grep -qw zkTamrelDesk <<<"$targets" && grep -qw tamrel_runner <<<"$targets" &&
    grep -qw ChromiumWebView2Loader <<<"$targets" && ! grep -qw runner_tests <<<"$targets" &&
    [ ! -f "$work/release/CTestTestfile.cmake" ]; echo $?)" "status $status: $(tail -5 "$work/release.log")"

# The tests without the engines or without the tools: configuring stops and says why (CMake
# wraps the message's lines).
for switch in TAMREL_BUILD_ENGINES TAMREL_BUILD_TOOLS; do
  "$cmake" -S "$top" --preset test -B "$work/no-$switch" -DTAMREL_NODE="$node" -D$switch=OFF >"$work/no-$switch.log" 2>&1
  status=$?
  check "the tests with $switch=OFF stop the configuration with a message" \
    "$([ $status -ne 0 ] && grep -q "TAMREL_BUILD_TESTS=ON needs TAMREL_BUILD_ENGINES=ON and TAMREL_BUILD_TOOLS=ON" \
      <<<"$(tr -s '\n ' '  ' <"$work/no-$switch.log")"; echo $?)" "status $status: $(tail -5 "$work/no-$switch.log")"
done

echo "$passes passed, $failures failed"
[ $failures -eq 0 ]
