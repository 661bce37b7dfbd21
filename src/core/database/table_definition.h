#pragma once

#include "core/database/sql_value.h"
#include "core/database/value.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>
#include <type_traits>

enum class ColumnKind { Integer, Text, Real, Flag, Instant };

// What a column carries besides its type: the AUTOINCREMENT key, a key written as a table-level
// clause, or a secret that string forms never show.
enum class ColumnExtra { Plain, AutoKey, TableKey, Secret };

struct ColumnDef {
    const char* sqlName;
    const char* fieldName;
    ColumnKind kind;
    bool nullable;
    const char* defaultSql; // nullptr: no default
    ColumnExtra extra;

    bool isKey() const { return extra == ColumnExtra::AutoKey || extra == ColumnExtra::TableKey; }
    // Required on insert: NOT NULL, no default, and not the table's one-column integer key.
    bool requiredOnInsert(bool singleIntegerKey) const;
    QString sqlType() const;
};

struct TableDef {
    const char* sqlName;
    int ordinal; // position in the creation order; also the bit of change notices
    const ColumnDef* columns;
    int columnCount;
    bool hasRowidField; // partial rows of text-keyed tables carry `rowid` after the columns

    const ColumnDef& column(int i) const { return columns[i]; }
    bool singleIntegerKey() const;
    QString createTableStatement() const;
};

// Bit set of tables (by ordinal) that a statement reads or writes.
using TableSet = quint32;
constexpr TableSet tableBit(int ordinal) { return TableSet(1) << ordinal; }

// Marks for the column lists.
inline constexpr bool NotNull = false;
inline constexpr bool Nullable = true;
inline constexpr const char* kNoDefault = nullptr;
inline constexpr const char* kNow = "(CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))";
// The provider profile whose catalogue the connection shows (the active one; 0 when none): a catalogue row
// written without a profile of its own belongs to it.
inline constexpr const char* kProfile = "(krv_profile())";

template <class T, bool N>
using FieldT = std::conditional_t<N, std::optional<T>, T>;

template <class T>
constexpr ColumnKind kindOf() {
    if constexpr (std::is_same_v<T, qint64>) return ColumnKind::Integer;
    else if constexpr (std::is_same_v<T, QString>) return ColumnKind::Text;
    else if constexpr (std::is_same_v<T, double>) return ColumnKind::Real;
    else if constexpr (std::is_same_v<T, bool>) return ColumnKind::Flag;
    else {
        static_assert(std::is_same_v<T, QDateTime>);
        return ColumnKind::Instant;
    }
}

namespace rowsupport {

// String forms of field values (text unchanged, reals always with a point, instants in local time).
QString format(qint64 v);
QString format(const QString& v);
QString format(double v);
QString format(bool v);
QString format(const QDateTime& v);
template <class T>
QString format(const std::optional<T>& v) {
    return v ? format(*v) : QStringLiteral("null");
}

QJsonValue json(qint64 v);
QJsonValue json(const QString& v);
QJsonValue json(double v);
QJsonValue json(bool v);
QJsonValue json(const QDateTime& v); // milliseconds since the epoch
template <class T>
QJsonValue json(const std::optional<T>& v) {
    return v ? json(*v) : QJsonValue(QJsonValue::Null);
}

// Converts one result value by the column's kind; `v` is nullptr when the result lacks the column.
// A missing or NULL value of a NOT NULL column throws DatabaseStateException.
void read(const SqlValue* v, const char* column, qint64& out);
void read(const SqlValue* v, const char* column, QString& out);
void read(const SqlValue* v, const char* column, double& out);
void read(const SqlValue* v, const char* column, bool& out);
void read(const SqlValue* v, const char* column, QDateTime& out);
template <class T>
void read(const SqlValue* v, const char* column, std::optional<T>& out) {
    if (!v || isNull(*v)) {
        out.reset();
        return;
    }
    T value{};
    read(v, column, value);
    out = std::move(value);
}

// The value under the column's SQL name, or under "prefix.name" when a table prefix is given.
// The value of column `sqlName`: read at `position` when the result has it there (a "SELECT *" lists a
// table's columns in order), else found by name.
const SqlValue* lookup(const SqlRow& row, const char* sqlName, const QString& prefix, int position);

// Builds "Name(field: value, ...)" in column order.
class Printer {
public:
    explicit Printer(const char* typeName) : text_(QString::fromLatin1(typeName) + '(') {}
    template <class T>
    void field(const char* name, const T& v, bool secret) {
        add(name, secret ? QStringLiteral("****") : format(v));
    }
    template <class T>
    void field(const char* name, const Value<T>& v, bool secret) {
        if (!v.present()) add(name, QStringLiteral("Value.absent()"));
        else add(name, QStringLiteral("Value(") + (secret ? QStringLiteral("****") : format(v.value())) + ')');
    }
    QString finish() { return text_ + ')'; }

private:
    void add(const char* name, const QString& v) {
        if (!first_) text_ += QStringLiteral(", ");
        first_ = false;
        text_ += QLatin1String(name) + QStringLiteral(": ") + v;
    }
    QString text_;
    bool first_ = true;
};

template <class T>
void addRowColumn(ColumnMap& m, int index, const char* name, const T& v) {
    m.add(index, name, toSql(v));
}
template <class T>
void addRowColumn(ColumnMap& m, int index, const char* name, const std::optional<T>& v) {
    if (v) m.add(index, name, toSql(*v)); // a null field leaves its column out
}
template <class T>
void addPartialColumn(ColumnMap& m, int index, const char* name, const Value<T>& v) {
    if (v.present()) m.add(index, name, toSql(v.value()));
}

template <class T>
void hashField(size_t& seed, const T& v) {
    seed = qHashMulti(seed, v);
}
template <class T>
void hashField(size_t& seed, const std::optional<T>& v) {
    seed = v ? qHashMulti(seed, *v) : qHashMulti(seed, 0x9e3779b9u);
}

} // namespace rowsupport
