#!/usr/bin/env bash
# Under `set -o pipefail`, a quiet grep reading a command's pipe can answer "no" when the answer is yes:
# grep exits at its first match, the command then dies of SIGPIPE on its next write, and the
# pipeline's status is the command's. A script that decides with it skips work silently (the
# build once left out the Chromium engine whenever it was there). No shell script of the project
# may decide that way; `grep -q pattern <<<"$(command)"` or a file reads the whole text.
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)

failures=0 passes=0
check() {  # check NAME CONDITION-RESULT DETAIL
  if [ "$2" = 0 ]; then echo "ok   $1"; passes=$((passes + 1)); else echo "FAIL $1: $3"; failures=$((failures + 1)); fi
}

# quiet_greps_on_pipes FILE...: prints FILE:LINE:TEXT for each quiet grep after a pipe (any spelling of the
# quiet option, after other options too) in a file that sets pipefail. `||` is not a pipe.
quiet_greps_on_pipes() {
  local f
  for f in "$@"; do
    grep -Eq '^[[:space:]]*set[[:space:]].*pipefail' "$f" || continue
    grep -EnH '(^|[^|])\|[[:space:]]*[ef]?grep([[:space:]]+-[A-Za-z0-9]+)*[[:space:]]+(-[A-Za-z0-9]*q|--quiet|--silent)' "$f" |
      grep -Ev '^[^:]*:[0-9]+:[[:space:]]*#'
  done
  return 0
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The detector itself, on small scripts: name, expected finding (1 found, 0 not), script text.
# The quiet option is spelled through a variable, so that this file holds no such line itself.
quiet=-q quiet_long=--quiet
cases=(
  "grep -q after a pipe" 1 "set -euo pipefail\ncmake --build b --target help | grep ${quiet} ChromiumWebView2Loader"
  "grep -qx after a pipe" 1 "set -o pipefail\nif dpkg --print-foreign-architectures | grep ${quiet}x i386; then :; fi"
  "the quiet option after another" 1 'set -uo pipefail\nobjdump -h f |grep -E -q debug'
  "long quiet option" 1 "set -euo pipefail\nls | grep ${quiet_long} x"
  "a here-string reads everything" 0 'set -euo pipefail\ngrep -q x <<<"$dump"'
  "|| is no pipe" 0 "set -euo pipefail\ntest -f a || grep ${quiet} x file"
  "grep that counts" 0 'set -euo pipefail\nls | grep -c x'
  "no pipefail" 0 "set -eu\nls | grep ${quiet} x"
  "a comment" 0 "set -euo pipefail\n  # ls | grep ${quiet} x"
)
for ((i = 0; i < ${#cases[@]}; i += 3)); do
  name=${cases[i]} expected=${cases[i + 1]} text=${cases[i + 2]}
  printf '%b\n' "$text" >"$work/case.sh"
  found=$(quiet_greps_on_pipes "$work/case.sh" | wc -l)
  check "detector: $name" "$([ $((found > 0)) = "$expected" ]; echo $?)" "found $found line(s) in: $text"
done

# Every shell script under scripts/, tests/ and .ci/ (by extension or by its first line).
scripts=()
while IFS= read -r -d '' f; do
  case "$f" in
    *.sh) scripts+=("$f") ;;
    *) grep -Eq '^#!.*(ba)?sh' <<<"$(head -n 1 "$f")" && scripts+=("$f") ;;
  esac
done < <(find "$top/scripts" "$top/tests" "$top/.ci" -type f -print0)
check "shell scripts found" "$([ ${#scripts[@]} -ge 10 ]; echo $?)" "only ${#scripts[@]}"

findings=$(quiet_greps_on_pipes "${scripts[@]}")
check "no script decides with grep -q on a pipe under pipefail" "$([ -z "$findings" ]; echo $?)" \
  $'\n'"${findings//$top\//}"

echo "$passes passed, $failures failed"
[ $failures -eq 0 ]
