# Sourced by build.sh, test.sh and the other scripts: checks that what setup.sh installs is there,
# sets up the Wine environment and configures the build folder ($BUILD_DIR, default build/) with
# the "test" preset of CMakePresets.json. It installs nothing: what is missing stops it with a
# message naming scripts/setup.sh.
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=node-setup.sh
source "$top/scripts/node-setup.sh"
# shellcheck source=prerequisites.sh
source "$top/scripts/prerequisites.sh"
tamrel_missing=$(missing_prerequisites "$top")
if [ -n "$tamrel_missing" ]; then
  {
    echo "configure: the build needs what is not there yet:"
    sed 's/^/  - /' <<<"$tamrel_missing"
    echo "Run 'bash scripts/setup.sh' once (as root: it installs with apt-get and npm), then configure again."
  } >&2
  unset tamrel_missing
  return 1 2>/dev/null || exit 1
fi
unset tamrel_missing
# The node of the build and of the tests (ctest inherits this environment) trusts the system's store.
trust_system_certificates
export BUILD_DIR="${BUILD_DIR:-$top/build}"
# shellcheck source=wine-env.sh
source "$top/scripts/wine-env.sh"
# The node path cannot be read by a preset; once in the cache, later configurations keep it.
cmake -S "$top" --preset test -B "$BUILD_DIR" -DTAMREL_NODE="$(cat "$top/.tools/node-path")" >/dev/null
