#!/bin/bash
# qml_lint.sh <qmllint> <source tree> <QML import folder>: every screen and element of src/ through qmllint.
# The module's C++ types and singletons are registered from C++ at run time and not described to the linter,
# so the checks that need them (types, properties, unqualified names, imports) are left off; what stays on
# still fails on a syntax error, an id used twice, `with`, an inheritance cycle or attached objects misused.
set -euo pipefail
qmllint=$1
source_tree=$2
imports=$3
mapfile -t files < <(find "$source_tree/src" -name '*.qml' | sort)
[ "${#files[@]}" -gt 100 ] || { echo "only ${#files[@]} QML files under $source_tree/src"; exit 1; }
exec "$qmllint" -I "$imports" \
  --unqualified disable --property disable --type disable --import disable --compiler disable \
  --unused-imports disable --controls-sanity disable --alias disable --required disable --signal disable \
  --deprecated disable --deferred-property-id disable \
  "${files[@]}"
