#!/usr/bin/env bash
# The long monkey run: whole games played with seeded random keys under
# AddressSanitizer and UBSan, many seeds, many keys each.
#
#   tools/monkey.sh [SEEDS] [KEYS_PER_SEED] [FIRST_SEED]
#
# Defaults: 40 seeds of 100000 keys (four million keys), seeds 1001 upwards.
# It plays in the sanitizer build (cmake --preset sanitize, build-sanitize/);
# it is the "long" test group of the test build. A failure names its seed and
# the command that plays it again; a crash is reported by the sanitizer after
# the "monkey: seed N" line of the seed that caused it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-sanitize"
seeds=${1:-40}
keys=${2:-100000}
first=${3:-1001}

# shellcheck source=tools/packages-lib.sh
source "$root/tools/packages-lib.sh"
build_preset sanitize --target vastaron_tests

list=$(seq -s, "$first" $((first + seeds - 1)))
VASTARON_MONKEY_SEEDS="$list" VASTARON_MONKEY_KEYS="$keys" \
  "$build/vastaron_tests" --gtest_filter='Monkey.*' --gtest_brief=1
