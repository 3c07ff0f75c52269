#!/usr/bin/env bash
# Writes docs/actions.txt, the catalogue of the plug-in's actions, from the action table
# (src/actions/action_table.cpp). Run it after a deliberate change of the table: the tests
# compare the plug-in with the file, and the change shows in the file's diff.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
for tool in cmake wine i686-w64-mingw32-g++-posix; do
  command -v "$tool" >/dev/null || { "$top/scripts/setup.sh"; break; }
done
export BUILD_DIR="${BUILD_DIR:-$top/build}"
# shellcheck source=wine-env.sh
source "$top/scripts/wine-env.sh"
prepare_wine_prefix

[ -f "$BUILD_DIR/CMakeCache.txt" ] ||
  cmake -S "$top" -B "$BUILD_DIR" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchain-mingw32.cmake" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD_DIR" -j2 --target tamrel_catalogue >/dev/null

out="$top/docs/actions.txt"
trap 'rm -f "$out.new"' EXIT
wine "$BUILD_DIR/bin/tamrel_catalogue.exe" >"$out.new"
mv "$out.new" "$out"
echo "catalogue: $out ($(grep -c '^action ' "$out") actions)"
