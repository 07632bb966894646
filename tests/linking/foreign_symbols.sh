#!/usr/bin/env bash
# Usage: foreign_symbols.sh PROGRAM ARCHIVE...
# Fails, listing them, when PROGRAM defines a symbol that one of the static
# libraries ARCHIVE defines as its own: proof that the program linked code of
# that library. Only strong global definitions count (functions, data and
# read-only data); inline functions and template instances, which any library
# may carry a copy of, are weak and left out.
set -euo pipefail
program=$1
shift
own_definitions() {
  nm -C --defined-only "$@" 2>/dev/null | awk '$2 ~ /^[TDBR]$/ { $1 = ""; $2 = ""; sub(/^  /, ""); print }'
}
program_symbols=$(own_definitions "$program" | sort -u)
if [[ -z $program_symbols ]]; then
  echo "$(basename "$program") has no symbol table to judge (stripped?)"
  exit 2
fi
foreign=$(comm -12 <(cat <<<"$program_symbols") <(own_definitions "$@" | sort -u))
if [[ -n $foreign ]]; then
  echo "$(basename "$program") holds $(wc -l <<<"$foreign") symbols of $(printf '%s ' "${@##*/}"):"
  head -n 40 <<<"$foreign"
  exit 1
fi
echo "$(basename "$program") holds no symbol of $(printf '%s ' "${@##*/}")"
