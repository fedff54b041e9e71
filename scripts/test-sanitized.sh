#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (in build-asan/) and runs
# every test; any sanitizer report fails the run. The same as SANITIZE=1 ./scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
SANITIZE=1 exec ./scripts/test.sh "$@"
