#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

// One value bound to or read from SQLite: NULL, integer, real or text.
using SqlValue = std::variant<std::monostate, qint64, double, QString>;

inline bool isNull(const SqlValue& v) { return std::holds_alternative<std::monostate>(v); }

// Field values as SQLite stores them: flags as 1/0, instants as whole Unix seconds.
inline SqlValue toSql(qint64 v) { return v; }
inline SqlValue toSql(int v) { return qint64(v); }
inline SqlValue toSql(double v) { return v; }
inline SqlValue toSql(bool v) { return qint64(v ? 1 : 0); }
inline SqlValue toSql(const QString& v) { return v; }
inline SqlValue toSql(const char* v) { return QString::fromUtf8(v); }
inline SqlValue toSql(const QDateTime& v) { return qint64(v.toSecsSinceEpoch()); }
inline SqlValue toSql(std::nullptr_t) { return std::monostate{}; }
template <class T>
SqlValue toSql(const std::optional<T>& v) {
    return v ? toSql(*v) : SqlValue{};
}
inline SqlValue toSql(const SqlValue& v) { return v; }

using SqlArgs = std::vector<SqlValue>;

// The column map of a row or a partial row: SQL column names with the values to bind, in column order.
// `index` is the column's position in its table (the partial rows' `rowid` comes after the last column).
struct ColumnEntry {
    int index;
    const char* name;
    SqlValue value;
    bool operator==(const ColumnEntry& o) const;
};

class ColumnMap {
public:
    void add(int index, const char* name, SqlValue value) {
        if (entries_.empty()) entries_.reserve(16);
        entries_.push_back({index, name, std::move(value)});
    }
    const std::vector<ColumnEntry>& entries() const { return entries_; }
    bool isEmpty() const { return entries_.empty(); }
    int size() const { return int(entries_.size()); }
    bool contains(const char* name) const;
    const SqlValue* value(const char* name) const;
    // One bit per column index: the key of the statement cache.
    quint64 mask() const;
    bool operator==(const ColumnMap& o) const { return entries_ == o.entries_; }

private:
    std::vector<ColumnEntry> entries_;
};

size_t qHash(const SqlValue& v, size_t seed = 0);
size_t qHash(const ColumnMap& m, size_t seed = 0);

// One result row, read by column name.
class SqlRow {
public:
    SqlRow() = default;
    SqlRow(std::shared_ptr<const std::vector<QByteArray>> names, std::vector<SqlValue> values)
        : names_(std::move(names)), values_(std::move(values)) {}

    // The value under that column name, or nullptr when the result has no such column.
    const SqlValue* find(const QByteArray& name) const;
    const SqlValue* find(const char* name) const;
    // The value at `index` when that column is named `name`, else nullptr.
    const SqlValue* at(int index, const char* name) const {
        if (!names_ || index < 0 || size_t(index) >= names_->size()) return nullptr;
        return (*names_)[size_t(index)] == name ? &values_[size_t(index)] : nullptr;
    }
    const std::vector<QByteArray>& names() const { return *names_; }
    const std::vector<SqlValue>& values() const { return values_; }

    // Typed reads for raw selects; a NULL or missing column throws for the non-optional forms.
    qint64 readInt(const char* name) const;
    QString readString(const char* name) const;
    std::optional<qint64> readIntOrNull(const char* name) const;
    std::optional<QString> readStringOrNull(const char* name) const;
    std::optional<double> readDoubleOrNull(const char* name) const;

private:
    std::shared_ptr<const std::vector<QByteArray>> names_;
    std::vector<SqlValue> values_;
};
