#!/usr/bin/env bash
# Builds the plug-in, lays out the release (scripts/release.sh): the folder dist/zkTamrelDesk/ and
# the zip an author downloads, dist/zkTamrelDesk-<version>.zip; then runs the example publication
# (examples/dashboard/dashboard.pub) end to end through the publication runner under Wine, with
# the Chromium engine beside the plug-in (scripts/run-example.sh): the transcript goes to the
# terminal and to dist/example-run/transcript.txt, the pictures to dist/example-run/pictures/.
# Whatever this needs is installed by setup.sh (it does nothing when all is there); what cannot be
# had stops the build with a message.
set -euo pipefail
bash "$(dirname "$0")/setup.sh"
source "$(dirname "$0")/configure.sh"

cmake --build "$BUILD_DIR" -j2 --target zkTamrelDesk tamrel_runner ChromiumWebView2Loader

bash "$top/scripts/release.sh" "$BUILD_DIR/bin/zkTamrelDesk.nbp" "$(cat "$BUILD_DIR/release-version.txt")" \
  "$(cat "$top/.tools/node-path")" "$top/dist"

prepare_wine_prefix
trap 'wineserver -k 2>/dev/null || true' EXIT
bash "$top/scripts/run-example.sh" "$BUILD_DIR/bin/tamrel_runner.exe" "$top/dist/zkTamrelDesk" \
  "$BUILD_DIR/bin/chromium-engine/WebView2Loader.dll" "$top/dist/example-run"
