#!/usr/bin/env bash
# The house style, as .clang-format at the root describes it, with Debian 12's
# clang-format (version 14: another version lays some lines out otherwise).
#
#   scripts/formata.sh              formats every C++ file of src/, tests/,
#                                   bench/ and fuzz/ in place; run it before a commit
#   scripts/formata.sh --verifica   changes nothing; lists the files that do
#                                   not follow the style and fails if there is one
set -euo pipefail
cd "$(dirname "$0")/.."

formatador=""
for candidato in clang-format-14 clang-format; do
  if command -v "$candidato" >/dev/null && "$candidato" --version | grep -q 'version 14\.'; then
    formatador="$candidato"
    break
  fi
done
if [ -z "$formatador" ]; then
  echo "formata: clang-format 14 (Debian 12's) is missing; scripts/install-deps.sh installs it" >&2
  exit 2
fi

mapfile -d '' arquivos < <(find src tests bench fuzz -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)

if [ "${1:-}" = "--verifica" ]; then
  fora=()
  for arquivo in "${arquivos[@]}"; do
    "$formatador" --style=file --dry-run --Werror "$arquivo" >/dev/null 2>&1 || fora+=("$arquivo")
  done
  if [ ${#fora[@]} -gt 0 ]; then
    echo "Not in the house style (run scripts/formata.sh):" >&2
    printf '  %s\n' "${fora[@]}" >&2
    exit 1
  fi
  echo "${#arquivos[@]} files follow .clang-format"
  exit 0
fi

"$formatador" --style=file -i "${arquivos[@]}"
