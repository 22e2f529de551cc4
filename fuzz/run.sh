#!/usr/bin/env bash
# Builds every fuzz target with clang and runs each one for a fixed time.
#   bash fuzz/run.sh [build-dir] [seconds per target]   (defaults: build-fuzz, 60)
# A target fuzz_<name> reads its seeds from fuzz/corpus/<name>/; the seeds are
# read, never written: new inputs go to a scratch folder, and a crashing input
# is kept in the build folder.
set -euo pipefail

raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-build-fuzz}"
segundos="${2:-60}"

CC="${CC:-clang}" CXX="${CXX:-clang++}" cmake -S "$raiz" -B "$build" -G Ninja -DPRAVIX_FUZZ=ON
cmake --build "$build"

# A target that crashes ends the script here (set -e): its scratch folder
# goes all the same, and the exit code stays the target's.
trabalho=""
trap '[ -z "$trabalho" ] || rm -rf "$trabalho"' EXIT

for alvo in "$build"/fuzz/fuzz_*; do
  [ -f "$alvo" ] && [ -x "$alvo" ] || continue
  nome="$(basename "$alvo")"
  sementes="$raiz/fuzz/corpus/${nome#fuzz_}"
  [ -d "$sementes" ] || { echo "no seed folder $sementes for $nome" >&2; exit 1; }
  trabalho="$(mktemp -d)"
  echo "== $nome for ${segundos} s"
  "$alvo" \
    -max_total_time="$segundos" \
    -timeout=10 \
    -rss_limit_mb=2048 \
    -max_len=8192 \
    -print_final_stats=1 \
    -artifact_prefix="$(cd "$build" && pwd)/${nome}-" \
    "$trabalho" "$sementes"
  rm -rf "$trabalho"
  trabalho=""
done
