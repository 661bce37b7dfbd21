/*
 * Turns one column list into matching C++ and SQL-side code by handing the list a different
 * per-column macro each time. The declare macros produce structs in a header, and the define
 * macros produce the column arrays, mapping, printing, JSON and hashing in one source file. The
 * per-column macros rely on local names set up by the function macros around them (m, i, o, p, r,
 * row, value, seed), so renaming one of these means changing both sides. Types such as TableDef
 * and SqlRow must be known where the macros are used, not here.
 */
#pragma once

// Expansion of the column lists of tables.h into the row, partial-row and table definitions.
// A column entry is C(field, "sql_name", Type, NotNull|Nullable, default, Plain|AutoKey|TableKey|Secret).

#include <QJsonObject>

// The nullability flag goes into the member's type, so switching a column between NotNull and
// Nullable can break code that uses the field. The braces value-initialise it, so a fresh row
// holds no indeterminate numbers or flags.
#define KRV_ROW_MEMBER(f, sql, T, N, D, X) FieldT<T, N> f{};
// Wraps the same field type in Value, which lets a partial row leave a column out instead of
// giving it a value.
#define KRV_COMPANION_MEMBER(f, sql, T, N, D, X) Value<FieldT<T, N>> f{};

// Members follow the list order, and the defaulted comparison compares them all, secret columns
// included. The variadic part takes extra member declarations, as copyWith in ProfileData, and may
// be empty. Each use needs a matching KRV_DEFINE_TABLE, or calls to the declared functions fail to
// link.
#define KRV_DECLARE_ROW(Row, COLS, ...)                                                                                \
    struct Row {                                                                                                       \
        COLS(KRV_ROW_MEMBER)                                                                                           \
        static const TableDef& table();                                                                                \
        static Row map(const SqlRow& row, const QString& tablePrefix = QString());                                     \
        bool operator==(const Row&) const = default;                                                                   \
        QString toString() const;                                                                                      \
        QJsonObject toJson() const;                                                                                    \
        ColumnMap toColumns() const;                                                                                   \
        __VA_ARGS__                                                                                                    \
    };                                                                                                                 \
    size_t qHash(const Row& value, size_t seed = 0);

// Equality goes through toColumns() instead of comparing members, and the matching qHash hashes
// the same map, so equal partial rows also hash equally. Change the two together. ROWID is either
// a complete member declaration or nothing.
#define KRV_DECLARE_COMPANION_IMPL(Name, COLS, ROWID, ...)                                                             \
    struct Name {                                                                                                      \
        COLS(KRV_COMPANION_MEMBER)                                                                                     \
        ROWID                                                                                                          \
        static const TableDef& table();                                                                                \
        ColumnMap toColumns() const;                                                                                   \
        QString toString() const;                                                                                      \
        bool operator==(const Name& o) const { return toColumns() == o.toColumns(); }                                  \
        __VA_ARGS__                                                                                                    \
    };                                                                                                                 \
    size_t qHash(const Name& value, size_t seed = 0);

// The empty third argument leaves out the rowid member.
#define KRV_DECLARE_COMPANION(Name, COLS, ...) KRV_DECLARE_COMPANION_IMPL(Name, COLS, , __VA_ARGS__)
// Used for the three tables keyed by a text id together with a profile id; the other thirteen have
// a single qint64 key column. Pair it with KRV_DEFINE_COMPANION_WITH_ROWID, since the plain define
// macro would neither map nor print the rowid.
#define KRV_DECLARE_COMPANION_WITH_ROWID(Name, COLS, ...)                                                              \
    KRV_DECLARE_COMPANION_IMPL(Name, COLS, Value<qint64> rowid{};, __VA_ARGS__)

// ---- definitions (tables.cpp) ----
#define KRV_IS_SECRET(X) (ColumnExtra::X == ColumnExtra::Secret)
// Arguments are positional, and #f turns the field into a string. The profileType entry becomes
// ColumnDef{"profile_type", "profileType", kindOf<QString>(), NotNull, "'xtream'",
// ColumnExtra::Plain}, and the trailing comma separates it from the next array element.
#define KRV_COLUMN_DEF(f, sql, T, N, D, X) ColumnDef{sql, #f, kindOf<T>(), N, D, ColumnExtra::X},
// Serves rows and partial rows alike; the last argument tells the printer that the column is
// marked Secret.
#define KRV_ROW_PRINT(f, sql, T, N, D, X) p.field(#f, f, KRV_IS_SECRET(X));
// Keys are field names, not SQL names. A secret column gives "****" whatever its value, so this
// JSON cannot be used to restore a full row.
#define KRV_ROW_JSON(f, sql, T, N, D, X)                                                                               \
    o.insert(QLatin1String(#f), KRV_IS_SECRET(X) ? QJsonValue(QStringLiteral("****")) : rowsupport::json(f));
// i is the column's position in the list, counted from 0 by the enclosing toColumns().
#define KRV_ROW_COLUMN(f, sql, T, N, D, X) rowsupport::addRowColumn(m, i++, sql, f);
// Hands lookup both the prefixed name parts and the position. i++ runs for each column, so
// positions stay in step with the list: for profiles, id is 0, name 1 and password 4.
#define KRV_ROW_READ(f, sql, T, N, D, X) rowsupport::read(rowsupport::lookup(row, sql, tablePrefix, i++), sql, r.f);
// Each field is mixed into the same seed in list order, so reordering a list can change hash
// values.
#define KRV_ROW_HASH(f, sql, T, N, D, X) rowsupport::hashField(seed, value.f);
// i advances even for a column that is left out, so a column keeps the same position here as in
// the full row, and after the list i equals the column count.
#define KRV_PARTIAL_COLUMN(f, sql, T, N, D, X) rowsupport::addPartialColumn(m, i++, sql, f);

// Pasting builds names per row type, such as ProfileDataColumns and ProfileDataTable, kept local
// to the source file by the unnamed namespace; table() is the way to reach them from outside. The
// TableDef points into the array and takes its length from std::size, so a column added to the
// list needs no count changed by hand. map() starts from a default row and then reads each column
// in list order.
#define KRV_DEFINE_TABLE(Row, COLS, SQL_NAME, ORDINAL, HAS_ROWID)                                                      \
    namespace {                                                                                                        \
    const ColumnDef Row##Columns[] = {COLS(KRV_COLUMN_DEF)};                                                           \
    const TableDef Row##Table{SQL_NAME, ORDINAL, Row##Columns, int(std::size(Row##Columns)), HAS_ROWID};               \
    }                                                                                                                  \
    const TableDef& Row::table() { return Row##Table; }                                                                \
    Row Row::map(const SqlRow& row, const QString& tablePrefix) {                                                      \
        Row r;                                                                                                         \
        int i = 0;                                                                                                     \
        COLS(KRV_ROW_READ)                                                                                             \
        return r;                                                                                                      \
    }                                                                                                                  \
    QString Row::toString() const {                                                                                    \
        rowsupport::Printer p(#Row);                                                                                   \
        COLS(KRV_ROW_PRINT)                                                                                            \
        return p.finish();                                                                                             \
    }                                                                                                                  \
    QJsonObject Row::toJson() const {                                                                                  \
        QJsonObject o;                                                                                                 \
        COLS(KRV_ROW_JSON)                                                                                             \
        return o;                                                                                                      \
    }                                                                                                                  \
    ColumnMap Row::toColumns() const {                                                                                 \
        ColumnMap m;                                                                                                   \
        int i = 0;                                                                                                     \
        COLS(KRV_ROW_COLUMN)                                                                                           \
        return m;                                                                                                      \
    }                                                                                                                  \
    size_t qHash(const Row& value, size_t seed) {                                                                      \
        COLS(KRV_ROW_HASH)                                                                                             \
        return seed;                                                                                                   \
    }

// table() forwards to the row type, so a row and its partial row share one definition object. The
// two ROWID arguments are whole statements placed after the column list, where i already holds the
// number of columns.
#define KRV_DEFINE_COMPANION_IMPL(Name, Row, COLS, ROWID_COLUMN, ROWID_PRINT)                                          \
    const TableDef& Name::table() { return Row::table(); }                                                             \
    ColumnMap Name::toColumns() const {                                                                                \
        ColumnMap m;                                                                                                   \
        int i = 0;                                                                                                     \
        COLS(KRV_PARTIAL_COLUMN)                                                                                       \
        ROWID_COLUMN                                                                                                   \
        return m;                                                                                                      \
    }                                                                                                                  \
    QString Name::toString() const {                                                                                   \
        rowsupport::Printer p(#Name);                                                                                  \
        COLS(KRV_ROW_PRINT)                                                                                            \
        ROWID_PRINT                                                                                                    \
        return p.finish();                                                                                             \
    }                                                                                                                  \
    size_t qHash(const Name& value, size_t seed) { return qHash(value.toColumns(), seed); }

// Both rowid arguments are empty, so nothing follows the listed columns.
#define KRV_DEFINE_COMPANION(Name, Row, COLS) KRV_DEFINE_COMPANION_IMPL(Name, Row, COLS, , )
// Passes i without an increment because nothing comes after it. For channels, with ten columns at
// positions 0 to 9, the rowid gets position 10, behind them all.
#define KRV_DEFINE_COMPANION_WITH_ROWID(Name, Row, COLS)                                                               \
    KRV_DEFINE_COMPANION_IMPL(Name, Row, COLS, rowsupport::addPartialColumn(m, i, "rowid", rowid);                     \
                              , p.field("rowid", rowid, false);)
