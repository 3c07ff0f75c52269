# Sourced by setup.sh and configure.sh (after node-setup.sh): what the build and the tests need, and
# a cheap check of each (dpkg's database, a few files, one node call): no apt-get, no npm, no network.

# The Debian packages setup.sh installs (wine32 needs the i386 architecture).
TAMREL_PACKAGES=(cmake make g++-mingw-w64-i686-posix mingw-w64-i686-dev binutils-mingw-w64-i686
                 wine wine32:i386 xvfb xauth googletest chromium fonts-dejavu-core imagemagick clang-format
                 clang-tidy nlohmann-json3-dev ca-certificates poppler-utils)

# The copy of package-lock.json that setup.sh keeps beside the packages after `npm ci`: node_modules
# matches the lock file when the two texts are equal. A time stamp would not do: a checkout touches
# the lock file without changing it, and a changed lock file may be older than the last install.
NODE_MODULES_LOCK=node_modules/.tamrel-package-lock.json

# grep reads whole texts here, never a pipe: under pipefail a quiet grep that stops early fails its pipeline.
package_installed() { grep -q "install ok installed" <<<"$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null)"; }
i386_enabled() { grep -qx i386 <<<"$(dpkg --print-foreign-architectures 2>/dev/null)"; }

# missing_packages: the Debian packages to install, one a line. Node.js may come with the machine
# image rather than from Debian's packages, so node and npm count as there when they run.
missing_packages() {
  local p
  for p in "${TAMREL_PACKAGES[@]}"; do
    package_installed "$p" || echo "$p"
  done
  command -v node >/dev/null 2>&1 || echo nodejs
  command -v npm >/dev/null 2>&1 || echo npm
}

# node_path_current TOP: TOP/.tools/node-path names a Node.js the JavaScript tests support.
node_path_current() {
  local node
  node=$(cat "$1/.tools/node-path" 2>/dev/null) && [ -x "$node" ] && [ "$(node_major "$node")" -ge "$NODE_WANTED_MAJOR" ]
}

# node_modules_current TOP: TOP/node_modules holds exactly the packages of TOP/package-lock.json.
node_modules_current() {
  [ ! -f "$1/package.json" ] || cmp -s "$1/package-lock.json" "$1/$NODE_MODULES_LOCK"
}

# missing_prerequisites TOP: everything setup.sh would still do, one line each; nothing when all is there.
missing_prerequisites() {
  local top=$1 pkgs
  i386_enabled || echo "the i386 architecture (dpkg --add-architecture i386)"
  pkgs=$(missing_packages)
  [ -z "$pkgs" ] || echo "Debian packages: $(echo $pkgs)"
  node_path_current "$top" || echo ".tools/node-path (the Node.js $NODE_WANTED_MAJOR or later that the tests run)"
  node_modules_current "$top" || echo "node_modules/ as package-lock.json lists it (npm ci)"
  return 0
}
