#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors under
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs every test on
# Qt's offscreen platform, then the fuzz target for a fixed time.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

BUILD="${PRAVIX_TEST_BUILD:-build-test}"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPRAVIX_WERROR=ON -DPRAVIX_SANITIZE=ON
cmake --build "$BUILD" -j"$(nproc)"

export QT_QPA_PLATFORM=offscreen
# Every test program runs as on a shop's desktop: pt_BR, whatever the caller's
# locale; no LC_* variable of the caller overrides it.
while IFS= read -r variavel; do unset "$variavel"; done < <(compgen -e | grep -E '^LC_' || true)
unset LANGUAGE
export LANG=pt_BR.UTF-8
# The leak checker of this toolchain now and then crashes at exit (the program
# ends with code 1 and "Tracer caught signal 11") while it walks a stale slot
# of the dynamic TLS of a library unloaded before. Without its hook on
# __tls_get_addr it keeps no such slots; the leak check itself still runs.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# One throwaway Firebird server for the whole run, stopped at its end.
bash scripts/servidor-firebird-teste.sh executa ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)"

bash fuzz/run.sh "${PRAVIX_FUZZ_BUILD:-build-fuzz}" "${PRAVIX_FUZZ_SECONDS:-60}"
