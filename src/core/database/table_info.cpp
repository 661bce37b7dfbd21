/*
 * Builds a table-info object's column list on demand, filters the key columns out of it, and
 * checks a column map against a table definition. check() only collects failures, while ensure()
 * calls it and throws once the list is not empty, so callers choose between inspecting and
 * aborting.
 */
#include "core/database/table_info.h"

#include "core/database/database_exception.h"

const QList<GeneratedColumn>& TableInfo::$columns() const {
    // The list is filled once and then reused; the returned reference points at the member and
    // lives no longer than this object.
    if (columns_.isEmpty()) {
        for (int i = 0; i < def_->columnCount; ++i) columns_.append(GeneratedColumn(&def_->columns[i], aliasedName()));
    }
    return columns_;
}

QList<GeneratedColumn> TableInfo::$primaryKey() const {
    QList<GeneratedColumn> key;
    for (const auto& c : $columns())
        if (c.definition().isKey()) key.append(c);
    return key;
}

namespace integrity {

// A column missing from the map and a column mapped to null are different cases: null fails on a
// non-nullable column in inserts and updates alike, absence only on an insert. Failures come in
// column order, and map entries that match no column are not reported.
QList<VerificationFailure> check(const TableDef& table, const ColumnMap& columns, bool isInserting) {
    QList<VerificationFailure> failures;
    const bool singleIntegerKey = table.singleIntegerKey();
    for (int i = 0; i < table.columnCount; ++i) {
        const ColumnDef& c = table.columns[i];
        const SqlValue* v = columns.value(c.sqlName);
        if (v) {
            if (isNull(*v) && !c.nullable) failures.append({QLatin1String(c.fieldName), kNotNullable});
        } else if (isInserting && c.requiredOnInsert(singleIntegerKey)) {
            failures.append({QLatin1String(c.fieldName), kRequired});
        }
    }
    return failures;
}

void ensure(const TableDef& table, const ColumnMap& columns, bool isInserting, const QString& valueText) {
    const auto failures = check(table, columns, isInserting);
    if (failures.isEmpty()) return;
    QString message = QStringLiteral("Sorry, ") + valueText + QStringLiteral(" cannot be used for that because: \n");
    for (const auto& f : failures) message += QStringLiteral("• ") + f.field + QStringLiteral(": ") + f.message + '\n';
    throw InvalidDataException(message);
}

} // namespace integrity
