#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each one for a fixed time.
#   bash fuzz/run.sh [build-dir] [seconds]     (defaults: build-fuzz, 60)
# The seeds in fuzz/corpus/ are read, never written: new inputs go to a
# scratch folder, and a crashing input is kept in the build folder.
set -euo pipefail

raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-build-fuzz}"
segundos="${2:-60}"

CC="${CC:-clang}" CXX="${CXX:-clang++}" cmake -S "$raiz" -B "$build" -G Ninja -DPRAVIX_FUZZ=ON
cmake --build "$build" --target fuzz_erro_traduz

trabalho="$(mktemp -d)"
trap 'rm -rf "$trabalho"' EXIT

"$build/fuzz/fuzz_erro_traduz" \
  -max_total_time="$segundos" \
  -timeout=10 \
  -rss_limit_mb=2048 \
  -max_len=8192 \
  -print_final_stats=1 \
  -artifact_prefix="$(cd "$build" && pwd)/" \
  "$trabalho" "$raiz/fuzz/corpus"
