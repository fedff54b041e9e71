#!/usr/bin/env bash
# Configures the project twice in a fresh folder, as every ./scripts/test.sh run does, and fails
# when the second configure rewrote a file a compile step reads: ninja would compile it again
# (and everything depending on it) where nothing changed.
# Usage: reconfigure-changes-no-source.sh <source dir> [extra CMake arguments...]
set -euo pipefail
source_dir=$1
shift
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT
configure() {
    cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug "$@" >"$build/configure.log" 2>&1 \
        || { cat "$build/configure.log" >&2; exit 1; }
}
configure "$@"
touch "$build/first-configure.stamp"
configure "$@"
rewritten=$(find "$build" -type f -newer "$build/first-configure.stamp" \
    \( -name '*.c' -o -name '*.cpp' -o -name '*.cxx' -o -name '*.h' -o -name '*.hxx' -o -name '*.hpp' \) | sort)
if [ -n "$rewritten" ]; then
    echo "configuring again rewrote files that are compiled, so a build with nothing changed compiles them again:" >&2
    echo "$rewritten" >&2
    exit 1
fi
echo "configuring again rewrote no compiled file"
