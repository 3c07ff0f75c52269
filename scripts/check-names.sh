#!/usr/bin/env bash
# Fails when an identifier of the project's own code breaks the naming style of .clang-tidy
# (readability-identifier-naming; CONTRIBUTING.md says it in words), and names each one.
# It runs Debian's clang-tidy over every translation unit of the checked folders that the build
# compiles (compile_commands.json of $BUILD_DIR, default build/) and over the headers they include
# from those folders, parsing them as the 32-bit MinGW target the build compiles for.
#   check-names.sh                    check the project's folders in the style (after a configure)
#   check-names.sh --expect FILE...   check the given files (outside the build) alone; succeed only
#                                     when the check fails on them and names exactly the identifiers
#                                     their "// misnamed: NAME" comments list: the check's own test
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${BUILD_DIR:-$top/build}" 2>/dev/null && pwd) || build=${BUILD_DIR:-$top/build}

# The folders of the project's own code: the one list to extend with a new one.
checked_folders=(src hostsim tests tools engines)

mode=check
case "${1:-}" in
  --expect) mode=expect; shift; [ $# -gt 0 ] || { echo "check-names: --expect needs files" >&2; exit 2; } ;;
  "") ;;
  *) echo "usage: check-names.sh [--expect FILE...]" >&2; exit 2 ;;
esac

if ! command -v clang-tidy >/dev/null 2>&1; then
  echo "check-names: clang-tidy is missing; scripts/setup.sh installs it" >&2
  exit 1
fi
db=$build/compile_commands.json
if [ ! -f "$db" ]; then
  echo "check-names: $db is missing; configure the build first (source scripts/configure.sh)" >&2
  exit 1
fi

# The build's compiler is MinGW's g++: clang parses its commands as the same target, with MinGW's
# C++ library and Windows headers and clang's own built-in headers (g++'s are not for clang), and
# never the machine's /usr/include.
gxx_include=/usr/lib/gcc/i686-w64-mingw32/12-posix/include/c++
clang_include=$(ls -d "$(dirname "$(realpath "$(command -v clang-tidy)")")"/../lib/clang/*/include 2>/dev/null | head -n 1)
for d in "$gxx_include" "$gxx_include/i686-w64-mingw32" /usr/i686-w64-mingw32/include "$clang_include"; do
  if [ ! -d "$d" ]; then
    echo "check-names: ${d:-the built-in headers of clang} missing (MinGW-w64 or clang-tidy incomplete); scripts/setup.sh installs them" >&2
    exit 1
  fi
done
folders_regex=$(IFS='|'; echo "${checked_folders[*]}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The build's own database, except that a precompiled header (g++'s, which clang cannot read) is
# included as its text: through a header of the same content elsewhere, which has no .gch beside it.
mkdir -p "$work/pch"
cp "$db" "$work/compile_commands.json"
n=0
while read -r pch; do
  n=$((n + 1))
  echo "#include \"$pch\"" >"$work/pch/$n.hxx"
  sed -i "s#-include $pch\\([ \"]\\)#-include $work/pch/$n.hxx\\1#g" "$work/compile_commands.json"
done < <(grep -o -- '-include [^ "]*/cmake_pch\.hxx' "$db" | sed 's/^-include //' | sort -u)
# clang-tidy takes the style from the .clang-tidy beside or above each file, as an editor does:
# the project's files get it, and the Windows, C++ and GoogleTest headers none, so that the check
# passes over their declarations at once (given as --config-file, the style would judge each of
# them and drop the finding afterwards: twice the time). The groups of test files below live in
# $work, which gets a copy, as does a build folder outside the project (its layer include folders).
cp "$top/.clang-tidy" "$work/.clang-tidy"
case $build/ in "$top"/*) ;; *) [ ! -d "$build/layers" ] || cp "$top/.clang-tidy" "$build/layers/.clang-tidy" ;; esac
# One argument a line, read by every clang-tidy run below. Headers are reported where they are: in
# a checked folder or reached through the build's layer include folders (links to src/<layer>).
printf '%s\n' -p "$work" --quiet \
  --extra-arg=--target=i686-w64-mingw32 --extra-arg=-nostdinc --extra-arg=-w \
  "--extra-arg=-isystem$gxx_include" "--extra-arg=-isystem$gxx_include/i686-w64-mingw32" \
  "--extra-arg=-isystem$gxx_include/backward" "--extra-arg=-isystem$clang_include" \
  --extra-arg=-isystem/usr/i686-w64-mingw32/include \
  "--header-filter=^($top/($folders_regex)/|$build/layers/)" >"$work/args"

# run_tidy FILE...: clang-tidy over the files, one per core at a time; each file's output in
# $work/out/<n>. A file clang cannot parse is a finding too (its errors show). A file of
# $work/unity/ (see group_tests) that clang cannot parse is checked again member by member.
run_tidy() {
  mkdir -p "$work/out"
  local i=0 f
  for f in "$@"; do
    i=$((i + 1))
    printf '%s\0%s\0' "$i" "$f"
  done | xargs -0 -n2 -P"$(nproc)" bash -c '
    mapfile -t args <"$0/args"
    clang-tidy "${args[@]}" "$2" >"$0/out/$1" 2>&1 || echo "clang-tidy failed on $2" >>"$0/out/$1"
    if [ -f "${2%.cpp}.files" ] && grep -q "\[clang-diagnostic-error\]" "$0/out/$1"; then
      : >"$0/out/$1"
      while read -r member; do
        clang-tidy "${args[@]}" "$member" >>"$0/out/$1" 2>&1 || echo "clang-tidy failed on $member" >>"$0/out/$1"
      done <"${2%.cpp}.files"
    fi
  ' "$work"
}

# group_tests FILE...: prints the files to check, test files in groups of up to eight. Most of
# clang-tidy's time goes into the Windows and GoogleTest headers, which every test file of one
# test program includes alike (its precompiled header): a group is one translation unit of
# $work/unity/ that includes those headers once and then each member inside a namespace of its
# own, so that one file's helpers cannot collide with another's. Its command is the first
# member's. A file that defines main is checked alone (inside a namespace it would be a function
# like any other).
group_tests() {
  local f pch key n=0
  declare -A members=()
  for f in "$@"; do
    pch=$(grep -F -B1 "\"file\": \"$f\"" "$work/compile_commands.json" | head -n 1 |
      grep -o -- '-include [^ "]*/pch/[0-9]*\.hxx' || true)
    if [[ $f != "$top"/tests/* ]] || [ -z "$pch" ] || grep -E '^(int|auto) (w|wW)?main\(' "$f" >/dev/null; then
      echo "$f"
    else
      key=${pch##*/}
      members[$key]+="$f"$'\n'
    fi
  done
  mkdir -p "$work/unity"
  sed -i '$d' "$work/compile_commands.json" # the closing ]: groups are added below
  for key in "${!members[@]}"; do
    local -a list
    mapfile -t list < <(printf '%s' "${members[$key]}")
    local start
    for ((start = 0; start < ${#list[@]}; start += 8)); do
      n=$((n + 1))
      local unit=$work/unity/$n.cpp chunk=("${list[@]:start:8}")
      printf '%s\n' "${chunk[@]}" >"$work/unity/$n.files"
      {
        # Each member's includes first, at file scope (a quoted one as the member finds it).
        for f in "${chunk[@]}"; do
          sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*\([<"][^>"]*[>"]\).*/\1/p' "$f" |
            while read -r inc; do
              if [[ $inc == \"* ]] && [ -f "$(dirname "$f")/${inc//\"/}" ]; then
                echo "#include \"$(dirname "$f")/${inc//\"/}\""
              else
                echo "#include $inc"
              fi
            done
        done | awk '!seen[$0]++'
        local i=0
        for f in "${chunk[@]}"; do
          i=$((i + 1))
          printf 'namespace names_check_%d {\n#include "%s"\n}\n' "$i" "$f"
        done
      } >"$unit"
      {
        echo ",{"
        grep -F -B2 "\"file\": \"${chunk[0]}\"" "$work/compile_commands.json" | head -n 2 |
          sed "s#${chunk[0]}#$unit#g"
        echo "  \"file\": \"$unit\""
        echo "}"
      } >>"$work/compile_commands.json"
      echo "$unit"
    done
  done
  echo "]" >>"$work/compile_commands.json"
}

# findings: every finding once (a header included by many files is reported by each of them).
findings() {
  cat "$work"/out/* | sed "s#^$build/layers/[a-z0-9]*/#$top/src/#" | sed -n 's/^\(\([^ ]*:[0-9]*:[0-9]*: \)\{0,1\}\)\(error\|warning\): \(.*\)$/\1\4/p; /^clang-tidy failed on /p' | sort -u
}

if [ "$mode" = expect ]; then
  # Each file is parsed with the build's command of the nearest source file (clang-tidy's guess
  # for a file outside compile_commands.json), so it sees the same flags and layers.
  run_tidy "$@"
  expected=$(cat "$@" | sed -n 's/.*\/\/ misnamed: \([A-Za-z0-9_]*\).*/\1/p' | sort -u)
  got=$(findings | sed -n "s/.*invalid case style for [a-z ]* '\([A-Za-z0-9_]*\)'.*/\1/p" | sort -u)
  others=$(findings | grep -v -e "invalid case style" -e "^clang-tidy failed on " || true)
  if [ -n "$others" ] || [ "$expected" != "$got" ] || [ -z "$expected" ]; then
    echo "check-names: the check did not report exactly the misnamed identifiers" >&2
    diff <(echo "$expected") <(echo "$got") | sed -n 's/^< /  not reported: /p; s/^> /  reported, not expected: /p' >&2 || true
    [ -z "$others" ] || printf '  other findings:\n%s\n' "$others" >&2
    exit 1
  fi
  echo "check-names: the check reports exactly the $(echo "$expected" | wc -l) misnamed identifiers of $*"
  exit 0
fi

# The project's own translation units that the build compiles, each once.
mapfile -t units < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$db" |
  grep -E "^$top/($folders_regex)/.*\.cpp$" | sort -u)
if [ ${#units[@]} -eq 0 ]; then
  echo "check-names: $db lists no source file of ${checked_folders[*]}" >&2
  exit 1
fi
start=$SECONDS
mapfile -t jobs < <(group_tests "${units[@]}")
run_tidy "${jobs[@]}"
report=$(findings)
if [ -n "$report" ]; then
  printf '%s\n' "$report" >&2
  echo "check-names: $(echo "$report" | wc -l) findings in ${checked_folders[*]} (style: .clang-tidy, CONTRIBUTING.md)" >&2
  exit 1
fi
echo "check-names: ${#units[@]} files of ${checked_folders[*]} and their headers follow the naming style ($((SECONDS - start)) s)"
