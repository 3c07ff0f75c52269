#!/usr/bin/env bash
# The zip an author downloads (scripts/release.sh, as build.sh makes it): one top folder with the
# plug-in, WebLibraries, the guide as one complete HTML file, the change log and the third-party
# licences; the plug-in and the licences in it are the very files of the build.
#   release_zip_test.sh <zkTamrelDesk.nbp> <version> <node> <cmake> <work folder>
set -u
plugin=${1:?plug-in} version=${2:?version} node=${3:?node} cmake=${4:?cmake} work=${5:?work folder}
top=$(cd "$(dirname "$0")/../.." && pwd)

failures=0 passes=0
check() {  # check NAME CONDITION-RESULT DETAIL
  if [ "$2" = 0 ]; then echo "ok   $1"; passes=$((passes + 1)); else echo "FAIL $1: $3"; failures=$((failures + 1)); fi
}

rm -rf "$work"
mkdir -p "$work"
bash "$top/scripts/release.sh" "$plugin" "$version" "$node" "$work/dist" >"$work/release.log" 2>&1
status=$?
zip="$work/dist/zkTamrelDesk-$version.zip"
check "the release is made" "$([ $status -eq 0 ] && [ -s "$zip" ]; echo $?)" "status $status; $(tail -n 5 "$work/release.log")"

listing=$("$cmake" -E tar tf "$zip" 2>&1 | sed 's#/$##')
for f in zkTamrelDesk/zkTamrelDesk.nbp zkTamrelDesk/guide.html zkTamrelDesk/CHANGELOG.md \
         zkTamrelDesk/WebLibraries/ECharts/dist/echarts.min.js zkTamrelDesk/WebLibraries/ECharts/LICENSE \
         zkTamrelDesk/WebLibraries/Tabulator/tabulator.min.js zkTamrelDesk/WebLibraries/Tabulator/tabulator.min.css \
         zkTamrelDesk/WebLibraries/Tabulator/LICENSE zkTamrelDesk/WebLibraries/Quill/quill.js \
         zkTamrelDesk/WebLibraries/Quill/quill.bubble.css zkTamrelDesk/WebLibraries/Quill/LICENSE \
         zkTamrelDesk/licenses/ECharts/LICENSE zkTamrelDesk/licenses/ECharts/NOTICE \
         zkTamrelDesk/licenses/Tabulator/LICENSE zkTamrelDesk/licenses/Quill/LICENSE \
         zkTamrelDesk/licenses/MinGW-w64/copyright; do
  check "the zip holds $f" "$(grep -qxF "$f" <<<"$listing"; echo $?)" "not in the listing"
done
tops=$(grep -o '^zkTamrelDesk/[^/]*' <<<"$listing" | sort -u | tr '\n' ' ')
check "the top folder holds the release and nothing else" \
  "$([ "$tops" = "zkTamrelDesk/CHANGELOG.md zkTamrelDesk/WebLibraries zkTamrelDesk/guide.html zkTamrelDesk/licenses zkTamrelDesk/zkTamrelDesk.nbp " ]; echo $?)" \
  "top folder: $tops; everything outside it: $(grep -v '^zkTamrelDesk\(/\|$\)' <<<"$listing" | head -3)"

mkdir -p "$work/unzipped"
(cd "$work/unzipped" && "$cmake" -E tar xf "$zip")
u="$work/unzipped/zkTamrelDesk"
check "the zip's plug-in is the built one" "$(cmp -s "$plugin" "$u/zkTamrelDesk.nbp"; echo $?)" "differs from $plugin"
for pair in ECharts/LICENSE:echarts/LICENSE ECharts/NOTICE:echarts/NOTICE Tabulator/LICENSE:tabulator-tables/LICENSE \
            Quill/LICENSE:quill/LICENSE; do
  check "licenses/${pair%%:*} is the package's own" "$(cmp -s "$top/node_modules/${pair#*:}" "$u/licenses/${pair%%:*}"; echo $?)" \
    "differs from node_modules/${pair#*:}"
done
check "the change log has this version's section" "$(grep -q "^## $version " "$u/CHANGELOG.md"; echo $?)" \
  "no '## $version' heading"

# The guide: one file, complete. Its pictures are inside it, its links between sections land.
html="$u/guide.html"
pictures_in_guide=$(grep -o '!\[[^]]*\]([^)]*)' "$top/docs/guide.md" | wc -l)
embedded=$(grep -o '<img src="data:image/png;base64,' "$html" | wc -l)
others=$(grep -o '<img src="[^d][^"]*"' "$html" | head -3)
check "every picture of the guide is embedded" "$([ "$pictures_in_guide" -gt 0 ] && [ "$embedded" = "$pictures_in_guide" ] && [ -z "$others" ]; echo $?)" \
  "$pictures_in_guide in the guide, $embedded embedded, others: $others"
ids=$(grep -o ' id="[^"]*"' "$html" | sed 's/^ id="\(.*\)"$/\1/' | sort -u)
anchors=$(grep -o 'href="#[^"]*"' "$html" | sed 's/^href="#\(.*\)"$/\1/' | sort -u)
missing=$(comm -23 <(echo "$anchors") <(echo "$ids") | tr '\n' ' ')
check "every link to a section of the guide lands on its heading" \
  "$([ "$(echo "$anchors" | wc -w)" -ge 25 ] && [ -z "$missing" ]; echo $?)" \
  "$(echo "$anchors" | wc -w) links; without a heading: $missing"
headings=$(grep -c '^### zkTamrel\|^### tamrel' "$top/docs/guide.md")
actions_html=$(grep -o '<h3 id="[a-z]*">\(zkTamrel\|tamrel\)' "$html" | wc -l)
catalogued=$(grep -c '^action ' "$top/docs/actions.txt")
check "each action's section is a heading of the HTML" "$([ "$headings" -eq "$catalogued" ] && [ "$actions_html" = "$headings" ]; echo $?)" \
  "$headings in the guide, $actions_html in the HTML"
check "the guide names the version" "$(grep -q "tamrelDesk $version" "$html"; echo $?)" "no 'tamrelDesk $version'"

# A version that the change log does not describe is not released.
bash "$top/scripts/release.sh" "$plugin" 99.0.0 "$node" "$work/dist-undescribed" >"$work/undescribed.log" 2>&1
status=$?
check "a version without a change log section is refused" \
  "$([ $status -ne 0 ] && grep -q 'CHANGELOG.md' "$work/undescribed.log" && [ ! -e "$work/dist-undescribed/zkTamrelDesk-99.0.0.zip" ]; echo $?)" \
  "status $status; $(tail -n 3 "$work/undescribed.log")"

echo "$passes passed, $failures failed"
[ $failures -eq 0 ]
