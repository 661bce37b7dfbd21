#!/bin/bash
# qml_lint.sh <qmllint> <source tree> <QML import folder>: every screen and element of src/ through qmllint.
# The module's type description (krv_ui.qmltypes, made by the build from the declared C++ types) tells the
# linter the types, properties and singletons; `S` alone is a script value whose texts are added at run time,
# so its description is written here from the catalogue's key lists: one property per text, one method per
# text with arguments.
set -euo pipefail
qmllint=$1
source_tree=$2
imports=$3
mapfile -t files < <(find "$source_tree/src" -name '*.qml' | sort)
[ "${#files[@]}" -gt 100 ] || { echo "only ${#files[@]} QML files under $source_tree/src"; exit 1; }
module=$(realpath "$imports/Korvalune")
[ -f "$module/krv_ui.qmltypes" ] || { echo "no type description in $module (build the app first)"; exit 1; }

# The module as the build made it, plus the description of `S`.
lint_imports=$(mktemp -d)
trap 'rm -rf "$lint_imports"' EXIT
mkdir "$lint_imports/Korvalune"
for entry in "$module"/*; do
  [ "$(basename "$entry")" = qmldir ] || ln -s "$entry" "$lint_imports/Korvalune/"
done
{ cat "$module/qmldir"; echo "typeinfo s_texts.qmltypes"; } > "$lint_imports/Korvalune/qmldir"
{
  echo 'import QtQuick.tooling 1.2'
  echo 'Module {'
  echo '    Component {'
  echo '        file: "app/s_qml.h"'
  echo '        name: "SQmlTexts"'
  echo '        accessSemantics: "reference"'
  echo '        prototype: "QObject"'
  echo '        exports: ["Korvalune/S 1.0"]'
  echo '        isCreatable: false'
  echo '        isSingleton: true'
  echo '        exportMetaObjectRevisions: [256]'
  echo '        Property { name: "localeName"; type: "QString"; isReadonly: true }'
  sed -nE 's/^KRV_S_TEXT\((\w+)\)$/\1/p; s/^KRV_S_TEXT_AS\(\w+, *(\w+)\)$/\1/p' "$source_tree/src/l10n/s_keys.inc" |
    while read -r key; do echo "        Property { name: \"$key\"; type: \"QString\"; isReadonly: true }"; done
  sed -nE 's/^KRV_S_MESSAGE[123]\((.*)\)$/\1/p' "$source_tree/src/l10n/s_messages.inc" | tr -d ' ' |
    while IFS=, read -r key rest; do
      echo "        Method {"
      echo "            name: \"$key\""
      echo "            type: \"QString\""
      IFS=, read -ra parts <<< "$rest"
      for ((i = 1; i < ${#parts[@]}; i += 2)); do
        echo "            Parameter { name: \"${parts[i]}\"; type: \"QVariant\" }"
      done
      echo "        }"
    done
  echo '        Method { name: "message"; type: "QString"; Parameter { name: "key"; type: "QString" } Parameter { name: "args"; type: "QVariantMap" } }'
  echo '        Method { name: "text"; type: "QString"; Parameter { name: "key"; type: "QString" } }'
  echo '    }'
  # Qt 6.4's own description of the built-in types has no 64-bit integer, which C++ properties of the
  # module use (counts, minutes); later versions list it.
  echo '    Component { file: ""; name: "qlonglong"; accessSemantics: "value" }'
  echo '}'
} > "$lint_imports/Korvalune/s_texts.qmltypes"

# Files with findings still to mend, each with the checks left off for it until then (none now). What
# Qt 6.4 cannot say soundly is marked in the file itself, `// qmllint disable <check>` around just those
# lines with the reason: `unqualified` where a Loader shows one of the file's components or a list shows
# its header or footer (Qt 6.4 refuses or drops them in a file marked `pragma ComponentBehavior: Bound`),
# `type` for Qt 6.4's false positives (Qt.callLater, array methods of a list property) and for C++ types
# the module's description leaves out (a class template's base, a plain struct's list).
pending=()

# Off everywhere: `compiler` (which bindings qmlcachegen can turn into C++, not a fault), `unused-imports`
# and `controls-sanity` (hints) and `deferred-property-id` (ids given to a control's background or content
# item make them built at once rather than on demand: a cost, not a fault); `import`, since Debian 12's
# Qt5Compat.GraphicalEffects names a private type description (private/plugins.qmltypes) its package lacks.
common=(-I "$lint_imports" --compiler disable --unused-imports disable --controls-sanity disable
        --deferred-property-id disable --import disable)
declare -A off_for
for entry in "${pending[@]}"; do
  read -r file checks <<< "$entry"
  [ -f "$source_tree/src/$file" ] || { echo "pending entry for a missing file: $file"; exit 1; }
  off_for["$source_tree/src/$file"]=$checks
done
declare -A groups
clean=()
for file in "${files[@]}"; do
  if [ -n "${off_for[$file]:-}" ]; then groups[${off_for[$file]}]+="$file"$'\n'; else clean+=("$file"); fi
done
status=0
"$qmllint" "${common[@]}" "${clean[@]}" || status=1
for checks in "${!groups[@]}"; do
  mapfile -t group < <(printf '%s' "${groups[$checks]}")
  flags=()
  for check in ${checks//,/ }; do flags+=("--$check" disable); done
  "$qmllint" "${common[@]}" "${flags[@]}" "${group[@]}" || status=1
done
# A pending file that now lints clean with every check leaves the list, so the list only shrinks.
pending_files=()
for file in "${!off_for[@]}"; do pending_files+=("$file"); done
[ "${#pending_files[@]}" -gt 0 ] || exit $status
"$qmllint" "${common[@]}" --json "$lint_imports/pending.json" "${pending_files[@]}" > /dev/null 2>&1 || true
clean_pending=$(python3 -c '
import json, sys
for f in json.load(open(sys.argv[1]))["files"]:
    if not f["warnings"]: print(f["filename"])
' "$lint_imports/pending.json")
if [ -n "$clean_pending" ]; then
  echo "lint clean now, remove from the pending list:"; echo "$clean_pending"; status=1
fi
exit $status
