# shellcheck shell=bash
# Sourced by scripts/run and scripts/test: where things are, installing the
# Debian packages listed in scripts/packages, and configuring and building.

ZENKORA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ZENKORA_BUILD_DIR=${ZENKORA_BUILD_DIR:-$ZENKORA_ROOT/build}

# Prints the packages of scripts/packages that are not installed, one a line.
zenkora_missing_packages() {
  local p
  while read -r p; do
    if [[ -n $p && $(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null) != installed ]]; then
      echo "$p"
    fi
  done < <(sed 's/#.*//' "$ZENKORA_ROOT/scripts/packages")
}

# Installs what is missing as root; anyone else is told the command and
# the script stops.
zenkora_install_packages() {
  local missing
  mapfile -t missing < <(zenkora_missing_packages)
  ((${#missing[@]} == 0)) && return 0
  if ((EUID != 0)); then
    echo "Missing Debian packages: ${missing[*]}" >&2
    echo "Install them as root, then run this again:" >&2
    echo "  sudo apt-get update && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# Configures the build directory (Release unless ZENKORA_BUILD_TYPE says
# otherwise, plus any ZENKORA_CMAKE_ARGS) and builds the given targets, or
# everything when none is given.
zenkora_build() {
  local generator=()
  [[ -f $ZENKORA_BUILD_DIR/CMakeCache.txt ]] || generator=(-G "Unix Makefiles")
  # Word splitting of ZENKORA_CMAKE_ARGS is wanted: it holds several options.
  # shellcheck disable=SC2086
  cmake -S "$ZENKORA_ROOT" -B "$ZENKORA_BUILD_DIR" "${generator[@]}" \
    -DCMAKE_BUILD_TYPE="${ZENKORA_BUILD_TYPE:-Release}" ${ZENKORA_CMAKE_ARGS:-}
  local targets=()
  (($# > 0)) && targets=(--target "$@")
  cmake --build "$ZENKORA_BUILD_DIR" -j "$(nproc)" "${targets[@]}"
}
