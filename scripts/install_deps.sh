#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with, only when some are missing.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config git python3 clang-format
  clang libclang-rt-14-dev
  libsdl2-dev libglm-dev nlohmann-json3-dev libfreetype-dev libtinygltf-dev libstb-dev
  libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri libtinyexr-dev libvorbis-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "error: packages are missing (${missing[*]}) and this user is not root and has no sudo." >&2
  echo "Install them as root: apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
# Through env, because sudo drops the caller's environment and a package could then stop to ask questions.
if ! "${SUDO[@]}" apt-get update -qq || \
   ! "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
  echo "error: apt-get could not install: ${missing[*]}. Check the network and the package names, then retry." >&2
  exit 1
fi
