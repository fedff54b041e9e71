#!/usr/bin/env bash
# Installs every Debian package the client, its tools and its tests need.
# Run as root (or through sudo); it does nothing when all are present.
#   ./scripts/install-deps.sh clang   also clang, its libFuzzer runtime and lld, for the sanitized
#                                     build the tests and the fuzz targets share
set -euo pipefail
packages=(
    cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev
    qt6-base-dev libqt6sql6-sqlite qt6-svg-dev qt6-5compat-dev qt6-positioning-dev qt6-webengine-dev
    qtkeychain-qt6-dev libsqlite3-dev libqrencode-dev libzxing-dev libdfp-dev nlohmann-json3-dev libcpp-httplib-dev libsodium-dev
    fonts-wqy-microhei
)
if [ "${1:-}" = clang ]; then
    packages+=(clang libclang-rt-14-dev lld)
fi
# One query for all of them: one per package made every start wait over a second.
declare -A installed=()
while read -r status name; do
    if [ "$status" = ii ]; then installed[$name]=1; fi
done < <(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
    [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
