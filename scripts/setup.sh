# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the scripts: installs what the build needs, then builds.
# Sourced, not run: expects KALIMOR_ROOT to be set.

KALIMOR_PACKAGES=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libjpeg62-turbo-dev zlib1g-dev libfontconfig-dev
  libwebp-dev
  libbenchmark-dev
  libcsv-dev
  libjpeg-turbo-progs
  fonts-liberation2
  qt6-translations-l10n
  xvfb xauth
  desktop-file-utils
  # CPack's package takes its library dependencies from dpkg-shlibdeps; without it the package
  # would silently depend on nothing.
  dpkg-dev
)

# The validators and readers the tests run on the program's metadata, manual page and printed
# files (scripts/test).
KALIMOR_TEST_PACKAGES=(
  appstream desktop-file-utils man-db
  poppler-utils
)

# The Windows build (scripts/build-windows, scripts/test-windows): the cross compiler, the tools
# that fetch and build Debian's sources of Qt and libjpeg-turbo, NSIS for the installer, Wine.
KALIMOR_WINDOWS_PACKAGES=(
  cmake ninja-build pkg-config perl python3 nasm dpkg-dev xz-utils zip unzip
  debian-archive-keyring
  g++-mingw-w64-x86-64-posix mingw-w64-tools
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n fonts-liberation2
  libjpeg62-turbo-dev libcsv-dev libwebp-dev libz-mingw-w64-dev
  nsis wine wine64 xvfb xauth
)

kalimor_missing_packages() {
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      echo "$pkg"
    fi
  done
}

kalimor_install() {
  local missing
  missing=$(kalimor_missing_packages "$@")
  [ -z "$missing" ] && return 0
  echo "Installing: $(echo $missing)"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo="sudo"
    else
      echo "These Debian packages are missing: $(echo $missing)" >&2
      echo "Install them as root (apt-get install $(echo $missing)), or run this script as root." >&2
      exit 1
    fi
  fi
  # Several builds of one machine may install at once: apt takes one at a time, so they queue.
  $sudo flock /var/lock/kalimor-apt.lock apt-get update -q
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $sudo flock /var/lock/kalimor-apt.lock \
    apt-get install -y -q --no-install-recommends $missing
}

# kalimor_configure DIR TYPE [CMAKE-ARGUMENT...]
kalimor_configure() {
  local dir=$1 type=$2
  shift 2
  cmake -S "$KALIMOR_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE="$type" "$@"
}

# kalimor_build DIR TYPE [CMAKE-ARGUMENT...]: configures and builds everything.
kalimor_build() {
  kalimor_configure "$@"
  cmake --build "$1" --parallel "$(nproc)"
}
