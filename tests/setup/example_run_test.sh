#!/usr/bin/env bash
# The last step of `bash scripts/build.sh`, exactly as it runs there (scripts/run-example.sh): the
# example publication on the Chromium engine beside the plug-in runs to its end, every Expect
# holds, and each of its Screenshot lines leaves a real picture.
#   example_run_test.sh <tamrel_runner.exe> <release folder> <Chromium engine dll> <work folder>
set -u
runner=${1:?runner} release=${2:?release folder} engine=${3:?engine} work=${4:?work folder}
top=$(cd "$(dirname "$0")/../.." && pwd)

failures=0 passes=0
check() {  # check NAME CONDITION-RESULT DETAIL
  if [ "$2" = 0 ]; then echo "ok   $1"; passes=$((passes + 1)); else echo "FAIL $1: $3"; failures=$((failures + 1)); fi
}

bash "$top/scripts/run-example.sh" "$runner" "$release" "$engine" "$work" >"$work.out" 2>&1
status=$?
check "the example publication runs with exit code 0" "$([ $status -eq 0 ]; echo $?)" \
  "status $status; $(tail -n 15 "$work.out")"
transcript="$work/transcript.txt"
check "the transcript ends with the run complete" "$(grep -q '^run complete: ' "$transcript"; echo $?)" \
  "$(tail -n 5 "$transcript" 2>/dev/null)"
check "the engine beside the plug-in is the Chromium engine" "$(cmp -s "$engine" "$work/zkTamrelDesk/WebView2Loader.dll"; echo $?)" \
  "$work/zkTamrelDesk/WebView2Loader.dll differs from $engine"

# The pictures the publication asks for: its Screenshot lines name them.
pictures=$(sed -n 's/^[[:space:]]*Screenshot "[^"]*" "\([^"]*\)".*/\1/p' "$top/examples/dashboard/dashboard.pub")
check "the publication takes pictures" "$([ -n "$pictures" ]; echo $?)" "no Screenshot line found"
for p in $pictures; do
  f="$work/pictures/$p"
  signature=$(head -c 8 "$f" 2>/dev/null | od -An -tx1 | tr -d ' \n')
  size=$(stat -c %s "$f" 2>/dev/null || echo 0)
  # A page of the dashboard is several kilobytes of PNG; an empty or blank capture is far less.
  check "picture $p is a PNG of a drawn page" "$([ "$signature" = 89504e470d0a1a0a ] && [ "$size" -ge 6000 ]; echo $?)" \
    "signature '$signature', $size bytes"
done

echo "$passes passed, $failures failed"
[ $failures -eq 0 ]
