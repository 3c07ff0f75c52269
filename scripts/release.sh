#!/usr/bin/env bash
# Lays out the release as an author installs it, and packs it into the zip an author downloads:
#   <output>/zkTamrelDesk/                  the release folder:
#     zkTamrelDesk.nbp                        the plug-in
#     WebLibraries/                           Tabulator, Quill and ECharts (scripts/web-libraries.sh)
#     guide.html                              docs/guide.md as one HTML file, pictures inside
#     CHANGELOG.md                            what this version can do
#     licenses/                               the licences of what the release carries from others
#   <output>/zkTamrelDesk-<version>.zip     that folder, zipped
#   release.sh <zkTamrelDesk.nbp> <version> <node> <output folder>
set -euo pipefail
plugin=${1:?plug-in} version=${2:?version} node=${3:?node} out=${4:?output folder}
top=$(cd "$(dirname "$0")/.." && pwd)
nm="$top/node_modules"
release="$out/zkTamrelDesk"
zip_name="zkTamrelDesk-$version.zip"

fail() { echo "release: $*" >&2; exit 1; }
[ -f "$plugin" ] || fail "$plugin is missing"
grep -q "^## $version " "$top/CHANGELOG.md" || fail "CHANGELOG.md has no section \"## $version ...\": describe the version first"
# The plug-in links the MinGW-w64 run-time (C run-time start-up and winpthreads) statically.
mingw_copyright=/usr/share/doc/mingw-w64-i686-dev/copyright
[ -f "$mingw_copyright" ] || fail "$mingw_copyright is missing (package mingw-w64-i686-dev)"

rm -rf "$release"
rm -f "$out"/zkTamrelDesk-*.zip
mkdir -p "$release"
cp "$plugin" "$release/zkTamrelDesk.nbp"
"$top/scripts/web-libraries.sh" "$release/WebLibraries"
"$node" "$top/scripts/guide-html.mjs" "$top/docs/guide.md" "$release/guide.html" "$version"
cp "$top/CHANGELOG.md" "$release/"

# Licences at the top, where an author sees them (WebLibraries keeps each library's LICENSE too).
mkdir -p "$release/licenses/ECharts" "$release/licenses/Tabulator" "$release/licenses/Quill" "$release/licenses/MinGW-w64"
cp "$nm/echarts/LICENSE" "$nm/echarts/NOTICE" "$nm/echarts/licenses/LICENSE-d3" "$release/licenses/ECharts/"
cp "$nm/tabulator-tables/LICENSE" "$release/licenses/Tabulator/"
cp "$nm/quill/LICENSE" "$release/licenses/Quill/"
cp "$mingw_copyright" "$release/licenses/MinGW-w64/copyright"

(cd "$out" && cmake -E tar cf "$zip_name" --format=zip zkTamrelDesk)
echo "release folder: $release"
echo "release zip:    $out/$zip_name"
