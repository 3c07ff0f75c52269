#!/usr/bin/env bash
# The last step of `bash scripts/build.sh`, exactly as it runs there (scripts/run-example.sh): the
# example publication on the Chromium engine beside the plug-in runs to its end, every Expect
# holds, each of its Screenshot lines leaves a real picture, and its report is kept as a PDF
# (the report's text in it, its first page drawn as a picture) and as a JPEG picture.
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

# The report the publication keeps in the folder it runs in.
pdf="$work/quarterly-report.pdf"
check "the report is a PDF with the report's text" \
  "$(grep -q 'Quarterly report' <<<"$(pdftotext "$pdf" - 2>/dev/null)"; echo $?)" "$(pdfinfo "$pdf" 2>&1 | head -3)"
page="$work/quarterly-report-page1.png"
check "the PDF's first page is drawn as a picture" \
  "$([ "$(head -c 8 "$page" 2>/dev/null | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ]; echo $?)" "no PNG $page"
check "the report is kept as a JPEG picture" \
  "$([ "$(head -c 3 "$work/quarterly-report.jpg" 2>/dev/null | od -An -tx1 | tr -d ' \n')" = ffd8ff ]; echo $?)" \
  "no JPEG $work/quarterly-report.jpg"
check "the transcript shows the files written" \
  "$(grep -q 'Screenshot of "Dash" written to .*report.png ([0-9]* bytes)' "$transcript" &&
     grep -q '\[ReportPdf\] = "True"' "$transcript"; echo $?)" "$(grep -n 'Screenshot\|ReportPdf' "$transcript" | head -5)"

echo "$passes passed, $failures failed"
[ $failures -eq 0 ]
