#!/usr/bin/env bash
# Builds everything as ./scripts/test.sh does and runs each test program whole, as one process, in
# its own order and then shuffled (SEED=N repeats an order); a test that depends on what an
# earlier one left behind fails here. The same as WHOLE=1 ./scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
WHOLE=1 exec ./scripts/test.sh "$@"
