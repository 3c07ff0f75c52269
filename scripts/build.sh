#!/usr/bin/env bash
# Builds the release folder dist/zkTamrelDesk/ and runs the example publication
# (examples/dashboard/dashboard.pub) end to end through the publication runner under Wine, with
# the Chromium engine beside the plug-in (scripts/run-example.sh): the transcript goes to the
# terminal and to dist/example-run/transcript.txt, the pictures to dist/example-run/pictures/.
# Whatever this needs is installed by setup.sh; what cannot be had stops the build with a message.
set -euo pipefail
source "$(dirname "$0")/configure.sh"

cmake --build "$BUILD_DIR" -j2 --target zkTamrelDesk tamrel_runner ChromiumWebView2Loader

dist="$top/dist/zkTamrelDesk"
rm -rf "$dist"
mkdir -p "$dist"
cp "$BUILD_DIR/bin/zkTamrelDesk.nbp" "$dist/"
"$top/scripts/web-libraries.sh" "$dist/WebLibraries"
echo "release folder: $dist"

prepare_wine_prefix
trap 'wineserver -k 2>/dev/null || true' EXIT
bash "$top/scripts/run-example.sh" "$BUILD_DIR/bin/tamrel_runner.exe" "$dist" \
  "$BUILD_DIR/bin/chromium-engine/WebView2Loader.dll" "$top/dist/example-run"
