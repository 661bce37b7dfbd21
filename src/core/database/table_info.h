/*
 * Gives the program a runtime view of each table: a TableInfo wraps one static TableDef, an
 * optional alias and a lazily built column list, and TypedTableInfo adds the row and partial-row
 * types. Row and partial-row checks both turn their argument into a ColumnMap and end in
 * integrity::check, so one set of rules covers them. The objects hold plain pointers to the
 * database and the definition and own neither.
 */
#pragma once

#include "core/database/tables.h"

#include <QList>
#include <QString>

// A forward declaration is enough, since the pointer is only stored and handed back here.
class AppDatabase;

// One failure of the integrity check, under the column's field name.
struct VerificationFailure {
    // Carries the field name, not the SQL name: a failure on profile_type is reported as
    // profileType.
    QString field;
    QString message;
    bool operator==(const VerificationFailure&) const = default;
};

namespace integrity {
inline const QString kRequired = QStringLiteral("This value was required, but isn't present");
inline const QString kNotNullable =
    QStringLiteral("This column is not nullable and doesn't have a default value. Null fields thus can't be inserted.");

QList<VerificationFailure> check(const TableDef& table, const ColumnMap& columns, bool isInserting);
// Throws InvalidDataException ("Sorry, <value> cannot be used for that because: ...") when the check fails.
void ensure(const TableDef& table, const ColumnMap& columns, bool isInserting, const QString& valueText);
} // namespace integrity

// A column definition as seen through a table-info object (it carries the table's aliased name).
class GeneratedColumn {
public:
    // Keeps the pointer as it is, so the definition has to outlive the column object; the tables'
    // own definitions have static lifetime.
    GeneratedColumn(const ColumnDef* def, QString tableName) : def_(def), tableName_(std::move(tableName)) {}
    QString name() const { return QLatin1String(def_->sqlName); }
    QString fieldName() const { return QLatin1String(def_->fieldName); }
    const QString& tableName() const { return tableName_; }
    const ColumnDef& definition() const { return *def_; }

private:
    const ColumnDef* def_;
    QString tableName_;
};

// The table-info object of one table: SQL name, alias, columns, primary key, integrity check and mapping.
class TableInfo {
public:
    // Takes the definition by reference but stores its address, so a temporary TableDef must not
    // be passed.
    TableInfo(const AppDatabase* db, const TableDef& def, QString alias = {})
        : db_(db), def_(&def), alias_(std::move(alias)) {}

    const AppDatabase* attachedDatabase() const { return db_; }
    const TableDef& definition() const { return *def_; }
    QString actualTableName() const { return QLatin1String(def_->sqlName); }
    // An empty alias counts as no alias. With alias "p" on profiles this gives "p", while
    // actualTableName() still gives "profiles".
    QString aliasedName() const { return alias_.isEmpty() ? actualTableName() : alias_; }
    const QList<GeneratedColumn>& $columns() const;
    QList<GeneratedColumn> $primaryKey() const;
    QString createTableStatement() const { return def_->createTableStatement(); }
    // With the default isInserting = false the update rules apply: columns left out are accepted,
    // and only nulls in non-nullable columns fail.
    QList<VerificationFailure> validateIntegrity(const ColumnMap& columns, bool isInserting = false) const {
        return integrity::check(*def_, columns, isInserting);
    }

private:
    const AppDatabase* db_;
    const TableDef* def_;
    QString alias_;
    // The entries copy the aliased name when they are built; this stays right because no method
    // changes alias_ or def_ after construction.
    mutable QList<GeneratedColumn> columns_; // made on first use
};

// Row has to supply static table() and map() and a toColumns() member. Companion stays void for
// tables without a partial-row type, such as friend_activities.
template <class Row, class Companion = void>
class TypedTableInfo : public TableInfo {
public:
    explicit TypedTableInfo(const AppDatabase* db, QString alias = {})
        : TableInfo(db, Row::table(), std::move(alias)) {}

    Row map(const SqlRow& row, const QString& tablePrefix = {}) const { return Row::map(row, tablePrefix); }
    // Returns a new object on the same database and definition, which builds its own column list
    // under the new alias; this object is unchanged.
    TypedTableInfo createAlias(const QString& alias) const { return TypedTableInfo(attachedDatabase(), alias); }

    using TableInfo::validateIntegrity;
    // Declaring this name here would hide the base overload that takes a ColumnMap; the using
    // declaration above keeps it callable.
    QList<VerificationFailure> validateIntegrity(const Row& row, bool isInserting = false) const {
        return TableInfo::validateIntegrity(row.toColumns(), isInserting);
    }
    // C makes the parameter type dependent. Written directly with Companion, a void companion
    // would form a reference to void and the class would fail to compile as soon as it was
    // instantiated.
    template <class C = Companion>
    requires(!std::is_void_v<C>) QList<VerificationFailure> validateIntegrity(const C& partial,
                                                                              bool isInserting = false)
    const { return TableInfo::validateIntegrity(partial.toColumns(), isInserting); }
};

using $ProfilesTable = TypedTableInfo<ProfileData, ProfilesCompanion>;
using $ChannelsTable = TypedTableInfo<ChannelData, ChannelsCompanion>;
using $VodItemsTable = TypedTableInfo<VodItemData, VodItemsCompanion>;
using $SeriesItemsTable = TypedTableInfo<SeriesItemData, SeriesItemsCompanion>;
using $EpgProgramsTable = TypedTableInfo<EpgProgramData, EpgProgramsCompanion>;
using $SubProfilesTable = TypedTableInfo<SubProfileData, SubProfilesCompanion>;
using $SubProfileFavoritesTableTable = TypedTableInfo<SubProfileFavoriteData>;
using $SubProfileHistoryTableTable = TypedTableInfo<SubProfileHistoryData, SubProfileHistoryTableCompanion>;
using $FriendsTable = TypedTableInfo<FriendData, FriendsCompanion>;
using $FriendCodesTable = TypedTableInfo<FriendCodeData, FriendCodesCompanion>;
using $FriendActivitiesTable = TypedTableInfo<FriendActivityData>;
using $FriendRecommendationsTable = TypedTableInfo<FriendRecommendationData>;
using $ChallengesTable = TypedTableInfo<ChallengeData, ChallengesCompanion>;
using $SeasonProgressTableTable = TypedTableInfo<SeasonProgressData, SeasonProgressTableCompanion>;
using $OwnedCosmeticsTable = TypedTableInfo<OwnedCosmeticData, OwnedCosmeticsCompanion>;
using $FriendStatsTableTable = TypedTableInfo<FriendStatsData, FriendStatsTableCompanion>;
