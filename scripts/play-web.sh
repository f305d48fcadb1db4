#!/usr/bin/env bash
# Builds the web page and serves it; open the printed address in a browser. A phone on the same
# network can play with --host 0.0.0.0 (the address to type is then this machine's, same port).
#
#   scripts/play-web.sh [--host ADDRESS] [--port N]
#
# The page takes the command line's replay flags as parameters: ?seed=N, ?fixed-dt=S, ?input=SCRIPT
# (the touch-script lines, ';' between them), ?autoplay=LEVELS, ?frames=N, ?log-level=LEVEL.
set -euo pipefail
cd "$(dirname "$0")/.."

host=127.0.0.1
port=8080
while [[ $# -gt 0 ]]; do
    case "$1" in
    --host) host=${2:?--host needs an address}; shift 2 ;;
    --port) port=${2:?--port needs a number}; shift 2 ;;
    -h | --help) sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "play-web: unknown option '$1' (try --help)" >&2; exit 2 ;;
    esac
done

bash scripts/setup.sh
cmake --preset web >/dev/null
cmake --build --preset web -j"$(nproc)" --target tumblestack ts_web_shell
if [[ $host != 127.0.0.1 && $host != localhost ]]; then
    echo "play-web: serving to the network on $host; anyone who can reach this machine can open the game"
fi
exec node tests/web/server.mjs build/web/page --host "$host" --port "$port"
