#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds Kvizomat and either starts it from its
# portable folder, runs every test or makes the Debian package.
#   ./build.sh run      build and start the program (build/Kvizomat/kvizomat)
#   ./build.sh test     build and run all tests
#   ./build.sh package  build build/kvizomat_<version>_amd64.deb
#   ./build.sh build    only build
#   ./build.sh fuzz [SECONDS]  build the fuzzers with clang and run each for
#                       SECONDS (default 30) from its seeds (fuzz/README.md)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

action=${1:-build}
build_dir=${BUILD_DIR:-build}

packages=(
  cmake ninja-build g++ pkgconf
  qt6-base-dev qt6-svg-dev qt6-qpa-plugins libgl-dev
  libsodium-dev googletest libgtest-dev libbenchmark-dev
  fonts-liberation qt6-translations-l10n
  # the package: icons, Depends, checks, and the install test's desktop and accounts
  librsvg2-bin dpkg-dev file lintian desktop-file-utils appstream
  xvfb xdotool sudo adduser
  # the fuzzers
  clang libclang-rt-14-dev
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

if [ "$action" = fuzz ]; then
  exec fuzz/run.sh "${@:2}"
fi

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build_dir" -j "$(nproc)"

case "$action" in
  run)
    exec "$build_dir/Kvizomat/kvizomat"
    ;;
  test)
    ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)"
    ;;
  package)
    (cd "$build_dir" && cpack -G DEB)
    ;;
  build)
    ;;
  *)
    echo "usage: $0 [run|test|package|build|fuzz [SECONDS]]" >&2
    exit 2
    ;;
esac
