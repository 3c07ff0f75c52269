#!/usr/bin/env bash
# The built plug-in exports exactly the seven entry points, undecorated, and imports
# nothing but Windows system libraries (no C++ runtime, libgcc or winpthread DLL). It carries a
# version resource (read back by version_resource_tests), which Windows reads itself: the plug-in
# does not import version.dll for it.
set -euo pipefail
dll=${1:?plug-in file}
dump=$(i686-w64-mingw32-objdump -p "$dll")
fail=0

if ! grep -q "^Magic.*10b" <<<"$dump" && ! grep -q "file format pei-i386" <<<"$(i686-w64-mingw32-objdump -f "$dll")"; then
  echo "not a 32-bit PE file"
  fail=1
fi

exports=$(awk '/\[Ordinal\/Name Pointer\] Table/{t=1;next} t&&/^[[:space:]]*\[/{print $NF} t&&/^$/{t=0}' <<<"$dump" | sort)
expected=$(printf '%s\n' nbEditAction nbExecAction nbInitPlugIn nbMessage nbRegisterInterfaceAccess \
  nbRegisterPlugIn nbRegisterScriptProcessor | sort)
if [ "$exports" != "$expected" ]; then
  echo "exports differ:"; diff <(echo "$expected") <(echo "$exports") || true; fail=1
fi

allowed='^(kernel32|user32|gdi32|ole32|oleaut32|advapi32|shell32|shlwapi|comctl32|comdlg32|msvcrt|uxtheme)\.dll$'
while read -r name; do
  lower=$(tr 'A-Z' 'a-z' <<<"$name")
  if ! grep -Eq "$allowed" <<<"$lower"; then echo "imports a non-system library: $name"; fail=1; fi
done < <(awk '/DLL Name:/{print $3}' <<<"$dump")

# A version resource: type 16 (RT_VERSION) among the top-level entries of the resource directory.
if ! grep -Eq '^[0-9a-f]+   Entry: ID: 0x0*10,' <<<"$dump"; then echo "plug-in has no version resource"; fail=1; fi

# The release is optimised for size, stripped and without the run-time's verbose terminate handler
# or iostreams: their texts must be absent, and the size bound leaves room for actions still to
# come (38 actions: 548,352 bytes) while debug sections or the C++ library's locale and stream
# code would still cross it.
size=$(stat -c %s "$dll")
if [ "$size" -ge 600000 ]; then echo "plug-in is $size bytes, not under 600,000"; fail=1; fi
if i686-w64-mingw32-strings -a "$dll" | grep -E 'terminate called after throwing|St8ios_base|basic_ostream' >/dev/null; then
  echo "plug-in carries the verbose terminate handler or iostreams"; fail=1
fi
if grep -q '\.debug_' <<<"$(i686-w64-mingw32-objdump -h "$dll")"; then echo "plug-in carries debug information"; fail=1; fi

[ $fail -eq 0 ] && echo "plug-in binary: 7 undecorated exports, a version resource, system imports only, $size bytes: $(awk '/DLL Name:/{printf "%s ", $3}' <<<"$dump")"
exit $fail
