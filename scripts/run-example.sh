#!/usr/bin/env bash
# Runs the example publication (examples/dashboard/dashboard.pub) end to end through the
# publication runner under Wine, on the release as an author installs it with the Chromium engine
# in the place of Microsoft's loader: <output>/zkTamrelDesk/ is the release folder plus the engine.
# The transcript goes to the terminal and to <output>/transcript.txt, the pictures to
# <output>/pictures/; the publication runs in <output>, where it keeps its report as
# quarterly-report.pdf and quarterly-report.jpg, and the PDF's first page is drawn as
# quarterly-report-page1.png (poppler's pdftoppm). The last step of build.sh, and what its test runs.
#   run-example.sh <tamrel_runner.exe> <release folder> <Chromium engine WebView2Loader.dll> <output folder>
# Needs the Wine environment of wine-env.sh with a prepared prefix. Exit code: the runner's
# (0 every line ran and every Expect held), 3 when the release or the engine is missing.
set -euo pipefail
runner=${1:?runner} release=${2:?release folder} engine=${3:?engine} out=${4:?output folder}
top=$(cd "$(dirname "$0")/.." && pwd)
publication="$top/examples/dashboard/dashboard.pub"

for f in "$runner" "$release/zkTamrelDesk.nbp" "$engine"; do
  [ -f "$f" ] || { echo "run-example: $f is missing" >&2; exit 3; }
done

rm -rf "$out"
mkdir -p "$out/pictures"
# Full paths: the runner starts in the output folder.
out=$(cd "$out" && pwd) runner=$(realpath "$runner")
cp -r "$release" "$out/zkTamrelDesk"
cp "$engine" "$out/zkTamrelDesk/WebView2Loader.dll"

# Into a file, not a pipe (a Wine service that the run starts could hold a pipe open until the
# Wine server ends); tail shows the file as it grows and stops when the runner has ended.
: >"$out/transcript.txt"   # there before tail looks for it
# The publication's own files (its report) go to the folder it runs in: the output folder.
(cd "$out" && exec wine "$runner" --release "$out/zkTamrelDesk" --pictures "$out/pictures" "$publication" \
  </dev/null >>"$out/transcript.txt" 2>&1) &
pid=$!
tail --pid="$pid" -n +1 -f "$out/transcript.txt" || true
rc=0
wait "$pid" || rc=$?
echo "transcript: $out/transcript.txt"
echo "pictures:   $out/pictures/"
if [ -f "$out/quarterly-report.pdf" ]; then
  # The report's first page as a small picture, as the README shows it.
  pdftoppm -png -r 50 -singlefile "$out/quarterly-report.pdf" "$out/quarterly-report-page1"
  echo "report:     $out/quarterly-report.pdf (first page: $out/quarterly-report-page1.png)"
fi
exit "$rc"
