/*
 * Lookups, hashes and typed reads behind ColumnMap and SqlRow. Names are searched one by one, and
 * the pointers returned point into the map or row, so they last no longer than it does. A typed
 * read finds the column, then throws or gives an empty optional when it is NULL or missing, and
 * otherwise converts whichever type SQLite delivered.
 */
#include "core/database/sql_value.h"

#include "core/database/database_exception.h"

#include <QHashFunctions>

#include <cstring>

// Names are compared by content, as equal names may sit at different addresses. The index takes no
// part, here or in the hash.
bool ColumnEntry::operator==(const ColumnEntry& o) const { return std::strcmp(name, o.name) == 0 && value == o.value; }

bool ColumnMap::contains(const char* name) const { return value(name) != nullptr; }

const SqlValue* ColumnMap::value(const char* name) const {
    for (const auto& e : entries_)
        if (std::strcmp(e.name, name) == 0) return &e.value;
    return nullptr;
}

quint64 ColumnMap::mask() const {
    quint64 m = 0;
    // Columns 0 and 3 give 1 + 8 = 9. The mask has 64 bits, so an index must stay within 0 to 63.
    for (const auto& e : entries_) m |= quint64(1) << e.index;
    return m;
}

size_t qHash(const SqlValue& v, size_t seed) {
    return std::visit(
        [seed](const auto& x) -> size_t {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<X, std::monostate>) return qHashMulti(seed, 0);
            else return qHashMulti(seed, x);
        },
        v);
}

size_t qHash(const ColumnMap& m, size_t seed) {
    // Each entry's hash seeds the next, so order counts, just as it does in the map's equality.
    // The name is hashed by its characters, without copying them.
    for (const auto& e : m.entries())
        seed = qHashMulti(seed, QByteArray::fromRawData(e.name, int(std::strlen(e.name))), qHash(e.value));
    return seed;
}

const SqlValue* SqlRow::find(const char* name) const {
    // A default-constructed row has no names and so finds nothing. When a join yields the same
    // name twice, the first column wins.
    if (!names_) return nullptr;
    const auto& n = *names_;
    for (size_t i = 0; i < n.size(); ++i)
        if (std::strcmp(n[i].constData(), name) == 0) return &values_[i];
    return nullptr;
}

const SqlValue* SqlRow::find(const QByteArray& name) const { return find(name.constData()); }

namespace {
const SqlValue& required(const SqlRow& row, const char* name) {
    const SqlValue* v = row.find(name);
    if (!v || isNull(*v))
        throw DatabaseStateException(QStringLiteral("Column %1 is NULL or missing in the result row").arg(name));
    return *v;
}
qint64 asInt(const SqlValue& v) {
    if (auto i = std::get_if<qint64>(&v)) return *i;
    // The fraction is cut off toward zero: 7.9 reads as 7. Text must be a whole integer, else it
    // gives 0. Callers have already ruled out NULL, so the last return is not reached through
    // them.
    if (auto d = std::get_if<double>(&v)) return qint64(*d);
    if (auto s = std::get_if<QString>(&v)) return s->toLongLong();
    return 0;
}
QString asString(const SqlValue& v) {
    if (auto s = std::get_if<QString>(&v)) return *s;
    if (auto i = std::get_if<qint64>(&v)) return QString::number(*i);
    // The fewest digits that read back as the same number: 7.25 gives "7.25" and 8.0 gives "8".
    if (auto d = std::get_if<double>(&v)) return QString::number(*d, 'g', QLocale::FloatingPointShortest);
    return {};
}
} // namespace

qint64 SqlRow::readInt(const char* name) const { return asInt(required(*this, name)); }
QString SqlRow::readString(const char* name) const { return asString(required(*this, name)); }

std::optional<qint64> SqlRow::readIntOrNull(const char* name) const {
    const SqlValue* v = find(name);
    if (!v || isNull(*v)) return std::nullopt;
    return asInt(*v);
}

std::optional<QString> SqlRow::readStringOrNull(const char* name) const {
    const SqlValue* v = find(name);
    if (!v || isNull(*v)) return std::nullopt;
    return asString(*v);
}

std::optional<double> SqlRow::readDoubleOrNull(const char* name) const {
    const SqlValue* v = find(name);
    if (!v || isNull(*v)) return std::nullopt;
    if (auto d = std::get_if<double>(v)) return *d;
    if (auto i = std::get_if<qint64>(v)) return double(*i);
    // Only text is left at this point; text that is not a number gives 0.
    return asString(*v).toDouble();
}
