#!/usr/bin/env bash
# Installs every Debian package the project builds, runs and tests with.
# Idempotent; quick when everything is already present (no package-list refresh then).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-format xauth libgl1-mesa-dri
  libtweeny-dev libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev libepoxy-dev
  libglm-dev nlohmann-json3-dev libbson-dev libssl-dev libbullet-dev libspdlog-dev libfmt-dev
  libcurl4-openssl-dev libcpp-httplib-dev libgtest-dev libgmock-dev libbenchmark-dev
  libimgui-dev libstb-dev libcli11-dev xvfb xdotool imagemagick fonts-dejavu-core libegl-dev
  mesa-utils clang-14 libclang-rt-14-dev lld ccache mold libx11-dev
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

if [[ ${#missing[@]} -eq 0 ]]; then
  echo "install-deps: all ${#packages[@]} packages present"
  exit 0
fi

sudo=()
if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi

echo "install-deps: installing ${#missing[@]} missing packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "install-deps: done"
