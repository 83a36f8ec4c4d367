#!/usr/bin/env bash
# Installs, from Debian packages, what building and testing need and this
# machine lacks. As root it installs them; otherwise it prints the command.
set -euo pipefail

# The -dev packages of cairo's closure (pixman to zlib) are named for their
# static archives, which the programs link (cmake/startup.cmake).
packages=(g++ cmake make pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          libcairo2-dev libexpat1-dev libsleef-dev fonts-dejavu-core clang libclang-rt-14-dev clang-format
          libpixman-1-dev libfontconfig-dev libfreetype-dev libpng-dev libbrotli-dev libbz2-dev zlib1g-dev
          libcli11-dev nlohmann-json3-dev libtbb-dev nec2c libnlopt-cxx-dev ninja-build
          libcpp-httplib-dev libssl-dev libeigen3-dev chromium chromium-driver python3-selenium nodejs)

# `setup.sh reference`: what the FDTD reference (make reference) needs instead;
# the tools' build and tests never need it.
if [ "${1:-}" = reference ]; then
  packages=(openems python3-openems python3-numpy nec2c)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
else
  echo "Missing packages. Install them with:"
  echo "  sudo apt-get install ${missing[*]}"
  exit 1
fi
