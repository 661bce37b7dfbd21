/*
 * Column definitions become CREATE TABLE statements here, and field values are converted from
 * result rows and into display strings and JSON. For a row, lookup finds the value and a read
 * overload converts it; flags and instants go through the integer overload, so they share its NULL
 * check and its handling of text. Strings and JSON are separate forms with their own scales, not
 * the form SQLite stores.
 */
#include "core/database/table_definition.h"

#include "core/database/database_exception.h"

#include <QLocale>

bool ColumnDef::requiredOnInsert(bool singleIntegerKey) const {
    if (nullable || defaultSql) return false;
    if (extra == ColumnExtra::AutoKey) return false;
    // A lone INTEGER primary key is SQLite's rowid under another name, so SQLite fills it in when
    // it is left out. A text key or a key of several columns gets no such value and must be given.
    if (extra == ColumnExtra::TableKey && singleIntegerKey) return false;
    return true;
}

QString ColumnDef::sqlType() const {
    switch (kind) {
    case ColumnKind::Text: return QStringLiteral("TEXT");
    case ColumnKind::Real: return QStringLiteral("REAL");
    // Flags and instants are stored as integers too: 0 or 1, and Unix seconds.
    default: return QStringLiteral("INTEGER");
    }
}

bool TableDef::singleIntegerKey() const {
    int keys = 0;
    bool integer = false;
    for (int i = 0; i < columnCount; ++i) {
        if (!columns[i].isKey()) continue;
        ++keys;
        integer = columns[i].kind == ColumnKind::Integer;
    }
    // With several keys `integer` only tells the kind of the last one, which does no harm because
    // the count already rules them out.
    return keys == 1 && integer;
}

// A text key "code" and a flag "shown" in table "t" give: CREATE TABLE IF NOT EXISTS "t" ("code"
// TEXT NOT NULL, "shown" INTEGER NOT NULL CHECK ("shown" IN (0, 1)), PRIMARY KEY ("code")); An
// existing table is left untouched, so a changed definition does not reach it through this
// statement.
QString TableDef::createTableStatement() const {
    QString sql = QStringLiteral("CREATE TABLE IF NOT EXISTS \"%1\" (").arg(QLatin1String(sqlName));
    QStringList tableKeys;
    bool autoKey = false;
    for (int i = 0; i < columnCount; ++i) {
        const ColumnDef& c = columns[i];
        if (i > 0) sql += QStringLiteral(", ");
        sql += QStringLiteral("\"%1\" %2%3")
                   .arg(QLatin1String(c.sqlName), c.sqlType(),
                        c.nullable ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL"));
        if (c.defaultSql) sql += QStringLiteral(" DEFAULT ") + QLatin1String(c.defaultSql);
        // SQLite accepts AUTOINCREMENT only in the column's own PRIMARY KEY clause, so this key
        // cannot wait for the table-level clause.
        if (c.extra == ColumnExtra::AutoKey) {
            sql += QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
            autoKey = true;
        } else if (c.kind == ColumnKind::Flag) {
            sql += QStringLiteral(" CHECK (\"%1\" IN (0, 1))").arg(QLatin1String(c.sqlName));
        }
        if (c.extra == ColumnExtra::TableKey) tableKeys << QStringLiteral("\"%1\"").arg(QLatin1String(c.sqlName));
    }
    // A table may declare only one primary key, so the table-level clause is left out once a
    // column has declared its own. Key columns appear in column order, which is also the order of
    // the key's index.
    if (!autoKey && !tableKeys.isEmpty()) sql += QStringLiteral(", PRIMARY KEY (") + tableKeys.join(", ") + ')';
    return sql + QStringLiteral(");");
}

namespace rowsupport {

QString format(qint64 v) { return QString::number(v); }
QString format(const QString& v) { return v; }
QString format(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }

QString format(double v) {
    QString s = QString::number(v, 'g', QLocale::FloatingPointShortest);
    // Shortest form that reads back the same, always with a decimal point (8.0, 7.25).
    if (s.contains('e') || s.contains('E')) {
        // Keep plain notation for the range a rating or a price can take.
        s = QString::number(v, 'f', QLocale::FloatingPointShortest);
    }
    // 8.0 comes out as "8" and gets its ".0" here; 1e20 is first written out in full by the step
    // above. Infinity and NaN stay as they are.
    if (!s.contains('.') && !s.contains("inf") && !s.contains("nan")) s += QStringLiteral(".0");
    return s;
}

QString format(const QDateTime& v) {
    // An invalid instant prints like an absent optional value.
    if (!v.isValid()) return QStringLiteral("null");
    QString s = v.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    // The pattern carries no zone, so the Z is what tells a UTC time from a local one.
    if (v.timeSpec() == Qt::UTC) s += 'Z';
    return s;
}

QJsonValue json(qint64 v) { return QJsonValue(v); }
QJsonValue json(const QString& v) { return QJsonValue(v); }
QJsonValue json(double v) { return QJsonValue(v); }
QJsonValue json(bool v) { return QJsonValue(v); }
QJsonValue json(const QDateTime& v) { return QJsonValue(qint64(v.toMSecsSinceEpoch())); }

namespace {
const SqlValue& required(const SqlValue* v, const char* column) {
    if (!v || isNull(*v))
        throw DatabaseStateException(
            QStringLiteral("Column %1 is NULL or missing in the result row, but it is not nullable").arg(column));
    return *v;
}
// SQLite's own CAST of a text to a number: the leading number, else 0.
qint64 textToInt(const QString& s) {
    bool ok = false;
    // The integer parse comes first because a double cannot hold every 64-bit integer exactly.
    // Text such as "7.9" fails it and goes through the double, giving 7.
    const qint64 i = s.trimmed().toLongLong(&ok);
    if (ok) return i;
    const double d = s.trimmed().toDouble(&ok);
    return ok ? qint64(d) : 0;
}
} // namespace

// `out` is assigned only after the NULL check, so it keeps its old value when that throws. Past
// the check a value that is neither integer nor real can only be text, so the last std::get cannot
// fail.
void read(const SqlValue* v, const char* column, qint64& out) {
    const SqlValue& x = required(v, column);
    if (auto i = std::get_if<qint64>(&x)) out = *i;
    else if (auto d = std::get_if<double>(&x)) out = qint64(*d);
    else out = textToInt(std::get<QString>(x));
}

void read(const SqlValue* v, const char* column, QString& out) {
    const SqlValue& x = required(v, column);
    if (auto s = std::get_if<QString>(&x)) out = *s;
    else if (auto i = std::get_if<qint64>(&x)) out = QString::number(*i);
    else out = QString::number(std::get<double>(x), 'g', QLocale::FloatingPointShortest);
}

void read(const SqlValue* v, const char* column, double& out) {
    const SqlValue& x = required(v, column);
    if (auto d = std::get_if<double>(&x)) out = *d;
    else if (auto i = std::get_if<qint64>(&x)) out = double(*i);
    else out = std::get<QString>(x).toDouble();
}

void read(const SqlValue* v, const char* column, bool& out) {
    qint64 i = 0;
    read(v, column, i);
    // Any number other than 0 counts as true, not just 1.
    out = i != 0;
}

void read(const SqlValue* v, const char* column, QDateTime& out) {
    qint64 secs = 0;
    read(v, column, secs);
    // Local time changes only how the instant is presented; the moment is still the one given by
    // the stored seconds.
    out = QDateTime::fromSecsSinceEpoch(secs, Qt::LocalTime);
}

const SqlValue* lookup(const SqlRow& row, const char* sqlName, const QString& prefix, int position) {
    if (prefix.isEmpty()) {
        // The position is a shortcut: it counts only if the column there bears the right name, so
        // a result with other columns or another order falls back to the search by name.
        if (const SqlValue* v = row.at(position, sqlName)) return v;
        return row.find(sqlName);
    }
    // With a prefix "f", column "id" is looked up as "f.id", so the statement must name its result
    // columns that way. The position is not tried, as in a join it need not match the column's
    // place in its own table.
    return row.find(prefix.toUtf8() + '.' + sqlName);
}

} // namespace rowsupport
