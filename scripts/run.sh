#!/usr/bin/env bash
# Installs what is missing, builds the client and the sample server, starts the sample server on
# 127.0.0.1 (a free port) and the client pointed at it in a phone-sized window. The sample server
# stops when the client exits. Sample sign-in: 13800138000 / 123456. What the sample users do is
# kept between runs; ./scripts/run.sh --reset starts again from the sample data.
# Builds Debug in build-run/, apart from test.sh's build/, so going from one to the other
# never rebuilds everything.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build-run}
mkdir -p "$build"

# A start with nothing changed goes straight to the client: the packages are checked again only
# when their list is newer than the last check, and CMake runs only for a folder not configured
# yet or asked for another build type or other arguments (ninja runs it again by itself when a
# CMakeLists.txt changed).
checked="$build/.packages-checked"
if [ ! -e "$checked" ] || [ scripts/install-deps.sh -nt "$checked" ]; then
    ./scripts/install-deps.sh
    touch "$checked"
fi
configure_args="-G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-Debug} ${CMAKE_EXTRA_ARGS:-}"
configured="$build/.configured-with"
if [ ! -e "$build/build.ninja" ] || [ "$(cat "$configured" 2>/dev/null)" != "$configure_args" ]; then
    # shellcheck disable=SC2086 # the extra arguments are split as the shell splits them
    cmake -S . -B "$build" $configure_args
    printf '%s\n' "$configure_args" >"$configured"
fi
# With nothing to build, ninja's own lines stay off the console too. ninja reads a file that only
# includes build.ninja, so that it never regenerates the file it reads: first it brings
# build.ninja up to date (CMake runs again when a CMakeLists.txt or a globbed folder changed; its
# lines are shown only then), then a dry run says whether the two programs are up to date. Only
# when they are not does the build run, with its progress on the console.
targets=(pmq pmq-sample-server)
[ -e "$build/.targets.ninja" ] || printf 'include build.ninja\n' >"$build/.targets.ninja"
if ! regenerated=$(ninja -C "$build" -f .targets.ninja build.ninja 2>&1); then
    printf '%s\n' "$regenerated" >&2
    exit 1
fi
[[ $regenerated != *"Re-running CMake"* ]] || printf '%s\n' "$regenerated"
if [ "$(ninja -C "$build" -f .targets.ninja -n "${targets[@]}" 2>&1 | tail -n 1)" != "ninja: no work to do." ]; then
    cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"
fi

# The outside services' stand-ins get made-up keys (values are never printed); the sample
# server reads the same WeChat Pay merchant settings to check the signatures of its sandbox.
while IFS='=' read -r name value; do
    case "$name" in '' | '#'*) continue ;; esac
    [ -n "${!name:-}" ] || export "$name=$value"
done <scripts/sample-settings.env

# --reset is the sample server's; every other argument is the client's.
server_args=()
client_args=()
for arg in "$@"; do
    if [ "$arg" = --reset ]; then server_args+=(--reset); else client_args+=("$arg"); fi
done

# Qt wants a private runtime folder and warns on the console when the session gives none (a
# root shell, no desktop session): the client gets one of its own for the run.
runtime=""
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    runtime=$(mktemp -d "${TMPDIR:-/tmp}/pmq-runtime-XXXXXX")
    export XDG_RUNTIME_DIR=$runtime
fi

portfile=$(mktemp)
# PMQ_SAMPLE_OFFER_UPDATE=1 makes the sample server offer a newer version at start-up.
"$build/tools/sample-server/pmq-sample-server" --host 127.0.0.1 --port 0 --offer-update "${PMQ_SAMPLE_OFFER_UPDATE:-0}" \
    ${server_args[@]+"${server_args[@]}"} >"$portfile" &
server=$!
cleanup() {
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    rm -f "$portfile"
    [ -z "$runtime" ] || rm -rf "$runtime"
}
trap cleanup EXIT INT TERM

port=""
for _ in $(seq 100); do
    port=$(head -n 1 "$portfile" 2>/dev/null || true)
    [ -n "$port" ] && break
    kill -0 "$server" 2>/dev/null || { echo "the sample server did not start" >&2; exit 1; }
    sleep 0.1
done
[ -n "$port" ] || { echo "the sample server did not report its port" >&2; exit 1; }

host="http://127.0.0.1:$port"
# Payments go through the sample server's sandbox: each payment service's stand-in shows its sheet.
PMQ_BASE_URL="$host/pmq/app/v3/" PMQ_WEB_HOST="$host" PMQ_AD_URL="$host/welcome.png" PMQ_ALLOW_PLAIN_HTTP=true \
    PMQ_PAYMENT_SANDBOX_URL="$host" "$build/src/app/pmq" ${client_args[@]+"${client_args[@]}"}
