#!/bin/bash
# format_check.sh <clang-format> <source tree>: every C++ file the project keeps must stand as .clang-format
# writes it, so that a change's diff holds only what it changes.
set -euo pipefail
clang_format=$1
cd "$2"
mapfile -t files < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) | sort)
[ "${#files[@]}" -gt 500 ] || { echo "only ${#files[@]} C++ files under $2"; exit 1; }
exec "$clang_format" --dry-run -Werror "${files[@]}"
