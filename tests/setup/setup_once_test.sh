#!/usr/bin/env bash
# Installing is a step of its own: setup.sh installs what is missing and does nothing (no apt-get,
# no npm) when everything is there; configure.sh never installs, and names setup.sh when something
# is missing. The scripts run from a copy of the project with stand-ins for dpkg, dpkg-query,
# apt-get, node, npm and cmake that record their calls.
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)

failures=0 passes=0
check() {  # check NAME CONDITION-RESULT DETAIL
  if [ "$2" = 0 ]; then echo "ok   $1"; passes=$((passes + 1)); else echo "FAIL $1: $3"; failures=$((failures + 1)); fi
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Exported: configure.sh is sourced in a shell of its own below.
export bin="$work/bin" project="$work/project" CALLS="$work/calls"
mkdir -p "$bin"
# dpkg-query: every package is installed but those named in MISSING_PKGS.
cat >"$bin/dpkg-query" <<'EOS'
#!/bin/bash
for p in ${MISSING_PKGS:-}; do [ "$p" = "${!#}" ] && { echo "unknown ok not-installed"; exit 1; }; done
echo "install ok installed"
EOS
# dpkg: i386 is a foreign architecture unless NO_I386=1; anything else is recorded.
cat >"$bin/dpkg" <<'EOS'
#!/bin/bash
if [ "$1" = --print-foreign-architectures ]; then [ "${NO_I386:-0}" = 1 ] || echo i386; exit 0; fi
echo "dpkg $*" >>"$CALLS"
EOS
printf '#!/bin/sh\necho "apt-get $*" >>"$CALLS"\n' >"$bin/apt-get"
# npm ci fills node_modules as the real one does; every call is recorded.
printf '#!/bin/sh\necho "npm $*" >>"$CALLS"\n[ "$1" = ci ] && mkdir -p node_modules/pkg\nexit 0\n' >"$bin/npm"
printf '#!/bin/sh\necho "cmake $*" >>"$CALLS"\n' >"$bin/cmake"
# fake_node FILE MAJOR: a node that reports MAJOR as its major version.
fake_node() { printf '#!/bin/sh\necho %s\n' "$2" >"$1" && chmod +x "$1"; }
fake_node "$bin/node" 20
fake_node "$work/node-18" 18
chmod +x "$bin"/*
export PATH="$bin:/usr/bin:/bin"
npm_ci="npm ci --no-audit --no-fund --engine-strict"

# A project with everything set up: the path file names the machine's node, node_modules was
# installed from the lock file as it is.
present_project() {
  rm -rf "$project" && mkdir -p "$project/scripts" "$project/.tools" "$project/node_modules"
  cp "$top/scripts/setup.sh" "$top/scripts/node-setup.sh" "$top/scripts/prerequisites.sh" \
    "$top/scripts/configure.sh" "$top/scripts/wine-env.sh" "$project/scripts/"
  echo '{"name":"p","version":"1.0.0"}' >"$project/package.json"
  echo '{"name":"p","lockfileVersion":3}' >"$project/package-lock.json"
  echo "$bin/node" >"$project/.tools/node-path"
  cp "$project/package-lock.json" "$project/node_modules/.tamrel-package-lock.json"
}
calls() { cat "$CALLS" 2>/dev/null; }

# setup.sh when nothing is missing: name | what differs from a set-up project (run in the project folder).
present_cases=(
  "everything present" ':'
  "a lock file touched but not changed" 'touch -d "+1 hour" package-lock.json'
)
for ((i = 0; i < ${#present_cases[@]}; i += 2)); do
  name=${present_cases[i]} prep=${present_cases[i + 1]}
  present_project && rm -f "$CALLS"
  (cd "$project" && eval "$prep" && bash scripts/setup.sh) >"$work/out" 2>&1
  status=$?
  check "setup, $name: no apt-get, no npm, nothing added" "$([ $status -eq 0 ] && [ ! -s "$CALLS" ]; echo $?)" \
    "status $status, calls: $(calls); $(tail -3 "$work/out")"
done

# setup.sh with one thing missing: name | preparation | what must have happened. A second run
# afterwards (with the stand-ins reporting everything installed) does nothing.
missing_cases=(
  "a package not installed" 'export MISSING_PKGS="chromium"'
  'grep -qx "apt-get install -y -q --no-install-recommends chromium" "$CALLS"'
  "Wine's 32-bit part not installed" 'export MISSING_PKGS="wine32:i386"'
  'grep -qx "apt-get install -y -q --no-install-recommends wine32:i386" "$CALLS"'
  "no i386 architecture" 'export NO_I386=1'
  'grep -qx "dpkg --add-architecture i386" "$CALLS"'
  "no node_modules" 'rm -rf node_modules'
  'grep -qx "$npm_ci" "$CALLS" && cmp -s package-lock.json node_modules/.tamrel-package-lock.json'
  "a changed lock file" 'echo "{\"name\":\"p\",\"lockfileVersion\":3,\"packages\":{}}" >package-lock.json'
  'grep -qx "$npm_ci" "$CALLS" && cmp -s package-lock.json node_modules/.tamrel-package-lock.json'
  "no Node.js path file" 'rm .tools/node-path'
  '[ "$(cat .tools/node-path)" = "$bin/node" ] && [ ! -s "$CALLS" ]'
  "a path file naming a removed Node.js" 'echo "$work/gone/node" >.tools/node-path'
  '[ "$(cat .tools/node-path)" = "$bin/node" ]'
  "a path file naming a Node.js 18" 'echo "$work/node-18" >.tools/node-path'
  '[ "$(cat .tools/node-path)" = "$bin/node" ]'
)
for ((i = 0; i < ${#missing_cases[@]}; i += 3)); do
  name=${missing_cases[i]} prep=${missing_cases[i + 1]} expect=${missing_cases[i + 2]}
  present_project && rm -f "$CALLS"
  (cd "$project" && eval "$prep" && bash scripts/setup.sh) >"$work/out" 2>&1
  status=$?
  check "setup, $name: installed" "$([ $status -eq 0 ] && (cd "$project" && eval "$expect"); echo $?)" \
    "status $status, calls: $(calls); $(tail -3 "$work/out")"
  rm -f "$CALLS"
  (cd "$project" && bash scripts/setup.sh) >"$work/out" 2>&1
  status=$?
  check "setup, $name: a second run does nothing" "$([ $status -eq 0 ] && [ ! -s "$CALLS" ]; echo $?)" \
    "status $status, calls: $(calls)"
done

# configure.sh, sourced as build.sh and test.sh source it (in a shell of its own, as they are);
# prints BUILD_DIR after it returns.
configure() {
  cd "${project:?}" && eval "$1" && source "$project/scripts/configure.sh" >/dev/null && echo "BUILD_DIR=$BUILD_DIR"
}

present_project && rm -f "$CALLS"
got=$(env -u BUILD_DIR bash -uc "$(declare -f configure); configure :" 2>"$work/err")
status=$?
check "configure with everything present only configures: the test preset in build/" \
  "$([ $status -eq 0 ] && [ "$(calls)" = "cmake -S $project --preset test -B $project/build -DTAMREL_NODE=$bin/node" ] &&
    [ "$got" = "BUILD_DIR=$project/build" ]; echo $?)" "status $status, got '$got', calls: $(calls); $(cat "$work/err")"
rm -f "$CALLS"
got=$(BUILD_DIR="$work/elsewhere" bash -uc "$(declare -f configure); configure :" 2>"$work/err")
status=$?
check "configure keeps a BUILD_DIR it is given" \
  "$([ $status -eq 0 ] && [ "$(calls)" = "cmake -S $project --preset test -B $work/elsewhere -DTAMREL_NODE=$bin/node" ]; echo $?)" \
  "status $status, got '$got', calls: $(calls); $(cat "$work/err")"

# configure.sh with one thing missing: name | preparation | text the message names.
configure_cases=(
  "the MinGW-w64 compiler" 'export MISSING_PKGS="g++-mingw-w64-i686-posix"' 'g++-mingw-w64-i686-posix'
  "Wine" 'export MISSING_PKGS="wine wine32:i386"' 'wine wine32:i386'
  "the i386 architecture" 'export NO_I386=1' 'i386 architecture'
  "node_modules" 'rm -rf node_modules' 'node_modules/'
  "node_modules older than the lock file" 'echo "{}" >package-lock.json' 'node_modules/'
  "the Node.js path file" 'rm .tools/node-path' '.tools/node-path'
)
for ((i = 0; i < ${#configure_cases[@]}; i += 3)); do
  name=${configure_cases[i]} prep=${configure_cases[i + 1]} names=${configure_cases[i + 2]}
  present_project && rm -f "$CALLS"
  bash -uc "$(declare -f configure); configure '$prep'" >/dev/null 2>"$work/err"
  status=$?
  check "configure without $name fails, names it and setup.sh, installs nothing" \
    "$([ $status -ne 0 ] && grep -qF "$names" "$work/err" && grep -qF "bash scripts/setup.sh" "$work/err" &&
      [ ! -s "$CALLS" ]; echo $?)" "status $status, calls: $(calls); message: $(cat "$work/err")"
done

echo "$passes passed, $failures failed"
[ $failures -eq 0 ]
