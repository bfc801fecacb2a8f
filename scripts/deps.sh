# Shared by scripts/play and scripts/test: the Debian packages the build and the tests need,
# and installing whichever of them are missing.
MELODRIFT_PACKAGES=(
  cmake ninja-build g++ pkg-config ccache git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libthai-dev
  libmpg123-dev libmp3lame-dev libsamplerate0-dev libsoundtouch-dev
  libcurl4-openssl-dev libcpp-httplib-dev
  libsqlite3-dev sqlite3 rapidjson-dev libtinyxml2-dev
  libcairo2-dev libpango1.0-dev libfontconfig-dev
  libfluidsynth-dev fluid-soundfont-gm libebur128-dev libfftw3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  openjdk-17-jdk-headless
  fonts-dejavu-core fonts-noto-core fonts-noto-cjk fonts-thai-tlwg
  xvfb xauth
  clang-format
  strace gdb jq
)

melodrift_install_missing() {
  local missing=()
  for p in "${MELODRIFT_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages. Install them with:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    return 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq </dev/null
  apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
}

# Configures and builds into build/ (or $MELODRIFT_BUILD); extra arguments go to cmake.
melodrift_build() {
  local root build
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  build=${MELODRIFT_BUILD:-$root/build}
  cmake -S "$root" -B "$build" -G Ninja "$@" </dev/null
  cmake --build "$build" --parallel "$(nproc)" </dev/null
}
