#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need; quiet when all are there.
set -euo pipefail

PACKAGES=(
    build-essential g++ cmake ninja-build pkg-config ccache
    libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri
    libglm-dev nlohmann-json3-dev libstb-dev libfontconfig-dev fonts-dejavu-core
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth clang-format clang-tidy
    clang libfuzzer-14-dev
    desktop-file-utils appstream dpkg-dev
)

missing=()
for pkg in "${PACKAGES[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

SUDO=()
if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || { echo "setup: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
    SUDO=(sudo)
fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
