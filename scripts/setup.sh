#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, and the browser tests' npm
# packages from their lockfile; quiet when all are there.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
    build-essential g++ cmake ninja-build pkg-config ccache
    libsdl2-dev libx11-dev libgles-dev libegl-dev libgl1-mesa-dri
    libglm-dev nlohmann-json3-dev libstb-dev libfontconfig-dev fonts-dejavu-core
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth clang-format clang-tidy
    clang libfuzzer-14-dev
    desktop-file-utils appstream dpkg-dev
    emscripten node-acorn binaryen python3-fonttools chromium
)
# The web build runs its tools on node; a machine with its own node keeps it.
command -v node >/dev/null || PACKAGES+=(nodejs)
command -v npm >/dev/null || PACKAGES+=(npm)

missing=()
for pkg in "${PACKAGES[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done

# playwright-core as the lockfile pins it; it drives the system's Chromium and downloads no browser.
npm_packages() {
    local dir=tests/web want have
    want=$(node -e 'console.log(require("./'$dir'/package-lock.json").packages["node_modules/playwright-core"].version)')
    have=$(node -e 'try { console.log(require("./'$dir'/node_modules/playwright-core/package.json").version) } catch { console.log("") }')
    [[ "$want" == "$have" ]] && return 0
    echo "setup: installing the browser tests' npm packages (playwright-core $want)"
    (cd "$dir" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
}

if [[ ${#missing[@]} -eq 0 ]]; then
    npm_packages
    exit 0
fi

SUDO=()
if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || { echo "setup: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
    SUDO=(sudo)
fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
npm_packages
