#!/usr/bin/env bash
# Installs everything the build and the tests need on a fresh Debian 12 machine: Debian packages
# (apt-get, as root), the Node.js the tests run (node-setup.sh) and the npm packages of
# package-lock.json. Run once; build.sh and test.sh run it first, and when everything is there
# (scripts/prerequisites.sh checks) it does nothing: no apt-get, no npm, no network.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=node-setup.sh
source "$top/scripts/node-setup.sh"
# shellcheck source=prerequisites.sh
source "$top/scripts/prerequisites.sh"

if ! i386_enabled; then
  dpkg --add-architecture i386
fi

mapfile -t need_pkgs < <(missing_packages)
if [ ${#need_pkgs[@]} -gt 0 ]; then
  echo "setup: installing ${need_pkgs[*]}"
  apt-get update -q
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${need_pkgs[@]}"
fi

# Every npm call below (also the one that fetches a newer Node.js) trusts the system's store too.
trust_system_certificates
# Node.js for the JavaScript tests; configure.sh hands the same binary to the build and the tests.
if ! node_path_current "$top"; then
  node_bin=$(provide_node "$top")
  mkdir -p "$top/.tools"
  echo "$node_bin" >"$top/.tools/node-path"
fi

# JavaScript test tools and the web libraries shipped beside the plug-in (versions pinned by the lock
# file). An engine mismatch fails here (.npmrc: engine-strict) instead of in the tests.
if ! node_modules_current "$top"; then
  # npm runs under the node it finds first on PATH: the one chosen above.
  PATH="$(dirname "$(cat "$top/.tools/node-path")"):$PATH"
  (cd "$top" && npm ci --no-audit --no-fund --engine-strict)
  mkdir -p "$top/node_modules"
  cp "$top/package-lock.json" "$top/$NODE_MODULES_LOCK"
fi
