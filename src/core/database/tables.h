/*
 * Each column list is a macro that applies the macro passed as C to every column, so one edited
 * entry changes the struct member, the SQL definition, the mapping, the JSON and the hash
 * together. The lists are expanded here into struct declarations and again in tables.cpp into
 * definitions. A new table needs a list, an enumerator before count, a row declaration, a
 * KRV_DEFINE_TABLE line and an entry in tables::definition() at the same position. Defaults are
 * written as SQL text, so a string default carries its own single quotes inside the C++ string, as
 * in "'xtream'", while a number or flag does not.
 */
#pragma once

// The sixteen tables of the local database, side by side, in creation order.
// Each list gives, per column: field name, SQL name, value type, NULL or not, SQL default, and key or secret.
// From each list come the row type (`...Data`), the partial-row type (`...Companion`) and the table-info
// type (`$...Table`, see table_info.h); every order (fields, string forms, JSON keys) is the column order.

#include "core/database/table_definition.h"
#include "core/database/table_macros.h"

// clang-format off

// 0 profiles
#define KRV_PROFILES_COLUMNS(C) \
    C(id,                  "id",                    qint64,    NotNull,  kNoDefault, AutoKey)  \
    C(name,                "name",                  QString,   NotNull,  kNoDefault, Plain)    \
    C(url,                 "url",                   QString,   NotNull,  kNoDefault, Plain)    \
    C(username,            "username",              QString,   NotNull,  kNoDefault, Plain)    \
    C(password,            "password",              QString,   NotNull,  kNoDefault, Secret)   \
    C(profileType,         "profile_type",          QString,   NotNull,  "'xtream'", Plain)    \
    C(macAddress,          "mac_address",           QString,   NotNull,  "''",       Plain)    \
    C(isActive,            "is_active",             bool,      NotNull,  "0",        Plain)    \
    C(createdAt,           "created_at",            QDateTime, NotNull,  kNow,       Plain)

// 1 channels
#define KRV_CHANNELS_COLUMNS(C) \
    C(id,                  "id",                    QString,   NotNull,  kNoDefault, TableKey) \
    C(name,                "name",                  QString,   NotNull,  kNoDefault, Plain)    \
    C(streamUrl,           "stream_url",            QString,   NotNull,  kNoDefault, Plain)    \
    C(logoUrl,             "logo_url",              QString,   Nullable, kNoDefault, Plain)    \
    C(categoryId,          "category_id",           QString,   NotNull,  kNoDefault, Plain)    \
    C(epgChannelId,        "epg_channel_id",        QString,   Nullable, kNoDefault, Plain)    \
    C(isFavorite,          "is_favorite",           bool,      NotNull,  "0",        Plain)    \
    C(lastWatched,         "last_watched",          QDateTime, Nullable, kNoDefault, Plain)    \
    C(lastPosition,        "last_position",         qint64,    NotNull,  "0",        Plain)    \
    C(profileId,           "profile_id",            qint64,    NotNull,  kProfile,   TableKey)

// 2 vod_items
#define KRV_VOD_ITEMS_COLUMNS(C) \
    C(id,                  "id",                    QString,   NotNull,  kNoDefault, TableKey) \
    C(name,                "name",                  QString,   NotNull,  kNoDefault, Plain)    \
    C(streamUrl,           "stream_url",            QString,   NotNull,  kNoDefault, Plain)    \
    C(coverUrl,            "cover_url",             QString,   Nullable, kNoDefault, Plain)    \
    C(categoryId,          "category_id",           QString,   NotNull,  kNoDefault, Plain)    \
    C(containerExtension,  "container_extension",   QString,   NotNull,  kNoDefault, Plain)    \
    C(rating,              "rating",                double,    Nullable, kNoDefault, Plain)    \
    C(plot,                "plot",                  QString,   Nullable, kNoDefault, Plain)    \
    C(releaseYear,         "release_year",          qint64,    Nullable, kNoDefault, Plain)    \
    C(durationSecs,        "duration_secs",         qint64,    Nullable, kNoDefault, Plain)    \
    C(isFavorite,          "is_favorite",           bool,      NotNull,  "0",        Plain)    \
    C(lastPosition,        "last_position",         qint64,    NotNull,  "0",        Plain)    \
    C(profileId,           "profile_id",            qint64,    NotNull,  kProfile,   TableKey)

// 3 series_items
#define KRV_SERIES_ITEMS_COLUMNS(C) \
    C(id,                  "id",                    QString,   NotNull,  kNoDefault, TableKey) \
    C(name,                "name",                  QString,   NotNull,  kNoDefault, Plain)    \
    C(coverUrl,            "cover_url",             QString,   Nullable, kNoDefault, Plain)    \
    C(categoryId,          "category_id",           QString,   NotNull,  kNoDefault, Plain)    \
    C(rating,              "rating",                double,    Nullable, kNoDefault, Plain)    \
    C(plot,                "plot",                  QString,   Nullable, kNoDefault, Plain)    \
    C(releaseYear,         "release_year",          qint64,    Nullable, kNoDefault, Plain)    \
    C(isFavorite,          "is_favorite",           bool,      NotNull,  "0",        Plain)    \
    C(lastWatched,         "last_watched",          QDateTime, Nullable, kNoDefault, Plain)    \
    C(profileId,           "profile_id",            qint64,    NotNull,  kProfile,   TableKey)

// 4 epg_programs
#define KRV_EPG_PROGRAMS_COLUMNS(C) \
    C(id,                  "id",                    qint64,    NotNull,  kNoDefault, AutoKey)  \
    C(channelId,           "channel_id",            QString,   NotNull,  kNoDefault, Plain)    \
    C(title,               "title",                 QString,   NotNull,  kNoDefault, Plain)    \
    C(description,         "description",           QString,   Nullable, kNoDefault, Plain)    \
    C(startTime,           "start_time",            QDateTime, NotNull,  kNoDefault, Plain)    \
    C(endTime,             "end_time",              QDateTime, NotNull,  kNoDefault, Plain)    \
    C(profileId,           "profile_id",            qint64,    NotNull,  kProfile,   Plain)

// 5 sub_profiles
#define KRV_SUB_PROFILES_COLUMNS(C) \
    C(id,                  "id",                    qint64,    NotNull,  kNoDefault, AutoKey)  \
    C(profileId,           "profile_id",            qint64,    NotNull,  kNoDefault, Plain)    \
    C(name,                "name",                  QString,   NotNull,  kNoDefault, Plain)    \
    C(avatarId,            "avatar_id",             QString,   NotNull,  kNoDefault, Plain)    \
    C(isChild,             "is_child",              bool,      NotNull,  "0",        Plain)    \
    C(accentColorValue,    "accent_color_value",    qint64,    Nullable, kNoDefault, Plain)    \
    C(genrePreferences,    "genre_preferences",     QString,   NotNull,  "'[]'",     Plain)    \
    C(isActive,            "is_active",             bool,      NotNull,  "0",        Plain)    \
    C(createdAt,           "created_at",            QDateTime, NotNull,  kNow,       Plain)

// 6 sub_profile_favorites
#define KRV_SUB_PROFILE_FAVORITES_COLUMNS(C) \
    C(id,                  "id",                    qint64,    NotNull,  kNoDefault, AutoKey)  \
    C(subProfileId,        "sub_profile_id",        qint64,    NotNull,  kNoDefault, Plain)    \
    C(contentId,           "content_id",            QString,   NotNull,  kNoDefault, Plain)    \
    C(contentType,         "content_type",          QString,   NotNull,  kNoDefault, Plain)    \
    C(createdAt,           "created_at",            QDateTime, NotNull,  kNow,       Plain)

// 7 sub_profile_history
#define KRV_SUB_PROFILE_HISTORY_COLUMNS(C) \
    C(id,                  "id",                    qint64,    NotNull,  kNoDefault, AutoKey)  \
    C(subProfileId,        "sub_profile_id",        qint64,    NotNull,  kNoDefault, Plain)    \
    C(contentId,           "content_id",            QString,   NotNull,  kNoDefault, Plain)    \
    C(contentType,         "content_type",          QString,   NotNull,  kNoDefault, Plain)    \
    C(contentName,         "content_name",          QString,   NotNull,  "''",       Plain)    \
    C(contentCover,        "content_cover",         QString,   Nullable, kNoDefault, Plain)    \
    C(lastPosition,        "last_position",         qint64,    NotNull,  "0",        Plain)    \
    C(totalWatchedSeconds, "total_watched_seconds", qint64,    NotNull,  "0",        Plain)    \
    C(lastWatched,         "last_watched",          QDateTime, NotNull,  kNow,       Plain)

// 8 friends
#define KRV_FRIENDS_COLUMNS(C) \
    C(id,                  "id",                    qint64,    NotNull,  kNoDefault, AutoKey)  \
    C(subProfileId,        "sub_profile_id",        qint64,    NotNull,  kNoDefault, Plain)    \
    C(friendCode,          "friend_code",           QString,   NotNull,  kNoDefault, Plain)    \
    C(friendName,          "friend_name",           QString,   NotNull,  kNoDefault, Plain)    \
    C(friendAvatarId,      "friend_avatar_id",      QString,   NotNull,  "''",       Plain)    \
    C(status,              "status",                QString,   NotNull,  "'pending_sent'", Plain) \
    C(createdAt,           "created_at",            QDateTime, NotNull,  kNow,       Plain)    \
    C(acceptedAt,          "accepted_at",           QDateTime, Nullable, kNoDefault, Plain)    \
    C(remoteUserId,        "remote_user_id",        QString,   Nullable, kNoDefault, Plain)    \
    C(isDemo,              "is_demo",               bool,      NotNull,  "0",        Plain)

// 9 friend_codes
#define KRV_FRIEND_CODES_COLUMNS(C) \
    C(subProfileId,        "sub_profile_id",        qint64,    NotNull,  kNoDefault, TableKey) \
    C(code,                "code",                  QString,   NotNull,  kNoDefault, Plain)    \
    C(createdAt,           "created_at",            QDateTime, NotNull,  kNow,       Plain)

// 10 friend_activities
#define KRV_FRIEND_ACTIVITIES_COLUMNS(C) \
    C(id,                  "id",                    qint64,    NotNull,  kNoDefault, AutoKey)  \
    C(friendId,            "friend_id",             qint64,    NotNull,  kNoDefault, Plain)    \
    C(activityType,        "activity_type",         QString,   NotNull,  kNoDefault, Plain)    \
    C(contentId,           "content_id",            QString,   NotNull,  kNoDefault, Plain)    \
    C(contentType,         "content_type",          QString,   NotNull,  kNoDefault, Plain)    \
    C(contentName,         "content_name",          QString,   NotNull,  "''",       Plain)    \
    C(contentCover,        "content_cover",         QString,   Nullable, kNoDefault, Plain)    \
    C(message,             "message",               QString,   Nullable, kNoDefault, Plain)    \
    C(createdAt,           "created_at",            QDateTime, NotNull,  kNow,       Plain)

// 11 friend_recommendations
#define KRV_FRIEND_RECOMMENDATIONS_COLUMNS(C) \
    C(id,                  "id",                    qint64,    NotNull,  kNoDefault, AutoKey)  \
    C(fromSubProfileId,    "from_sub_profile_id",   qint64,    NotNull,  kNoDefault, Plain)    \
    C(toFriendId,          "to_friend_id",          qint64,    NotNull,  kNoDefault, Plain)    \
    C(contentId,           "content_id",            QString,   NotNull,  kNoDefault, Plain)    \
    C(contentType,         "content_type",          QString,   NotNull,  kNoDefault, Plain)    \
    C(contentName,         "content_name",          QString,   NotNull,  kNoDefault, Plain)    \
    C(contentCover,        "content_cover",         QString,   Nullable, kNoDefault, Plain)    \
    C(message,             "message",               QString,   NotNull,  "''",       Plain)    \
    C(isRead,              "is_read",               bool,      NotNull,  "0",        Plain)    \
    C(createdAt,           "created_at",            QDateTime, NotNull,  kNow,       Plain)

// 12 challenges
#define KRV_CHALLENGES_COLUMNS(C) \
    C(id,                  "id",                    qint64,    NotNull,  kNoDefault, AutoKey)  \
    C(type,                "type",                  QString,   NotNull,  kNoDefault, Plain)    \
    C(challengeKey,        "challenge_key",         QString,   NotNull,  kNoDefault, Plain)    \
    C(targetValue,         "target_value",          qint64,    NotNull,  kNoDefault, Plain)    \
    C(currentValue,        "current_value",         qint64,    NotNull,  "0",        Plain)    \
    C(rewardType,          "reward_type",           QString,   NotNull,  kNoDefault, Plain)    \
    C(rewardId,            "reward_id",             QString,   NotNull,  kNoDefault, Plain)    \
    C(rewardAmount,        "reward_amount",         qint64,    NotNull,  "0",        Plain)    \
    C(isCompleted,         "is_completed",          bool,      NotNull,  "0",        Plain)    \
    C(isClaimed,           "is_claimed",            bool,      NotNull,  "0",        Plain)    \
    C(createdAt,           "created_at",            QDateTime, NotNull,  kNow,       Plain)    \
    C(expiresAt,           "expires_at",            QDateTime, NotNull,  kNoDefault, Plain)

// 13 season_progress_table
#define KRV_SEASON_PROGRESS_COLUMNS(C) \
    C(id,                  "id",                    qint64,    NotNull,  kNoDefault, AutoKey)  \
    C(seasonId,            "season_id",             QString,   NotNull,  kNoDefault, Plain)    \
    C(currentXp,           "current_xp",            qint64,    NotNull,  "0",        Plain)    \
    C(currentTier,         "current_tier",          qint64,    NotNull,  "0",        Plain)    \
    C(claimedTiers,        "claimed_tiers",         QString,   NotNull,  "'[]'",     Plain)    \
    C(startedAt,           "started_at",            QDateTime, NotNull,  kNow,       Plain)

// 14 owned_cosmetics
#define KRV_OWNED_COSMETICS_COLUMNS(C) \
    C(id,                  "id",                    qint64,    NotNull,  kNoDefault, AutoKey)  \
    C(cosmeticType,        "cosmetic_type",         QString,   NotNull,  kNoDefault, Plain)    \
    C(cosmeticId,          "cosmetic_id",           QString,   NotNull,  kNoDefault, Plain)    \
    C(source,              "source",                QString,   NotNull,  kNoDefault, Plain)    \
    C(unlockedAt,          "unlocked_at",           QDateTime, NotNull,  kNow,       Plain)

// 15 friend_stats_table
#define KRV_FRIEND_STATS_COLUMNS(C) \
    C(id,                  "id",                    qint64,    NotNull,  kNoDefault, AutoKey)  \
    C(friendId,            "friend_id",             qint64,    NotNull,  kNoDefault, Plain)    \
    C(totalMinutes,        "total_minutes",         qint64,    NotNull,  "0",        Plain)    \
    C(weekMinutes,         "week_minutes",          qint64,    NotNull,  "0",        Plain)    \
    C(todayMinutes,        "today_minutes",         qint64,    NotNull,  "0",        Plain)    \
    C(currentStreak,       "current_streak",        qint64,    NotNull,  "0",        Plain)    \
    C(longestStreak,       "longest_streak",        qint64,    NotNull,  "0",        Plain)    \
    C(contentCount,        "content_count",         qint64,    NotNull,  "0",        Plain)    \
    C(level,               "level",                 qint64,    NotNull,  "1",        Plain)    \
    C(title,               "title",                 QString,   NotNull,  "'Novice'", Plain)    \
    C(avatarId,            "avatar_id",             QString,   NotNull,  "''",       Plain)    \
    C(frameId,             "frame_id",              QString,   NotNull,  "''",       Plain)    \
    C(petId,               "pet_id",                QString,   Nullable, kNoDefault, Plain)    \
    C(effectId,            "effect_id",             QString,   Nullable, kNoDefault, Plain)    \
    C(lastUpdated,         "last_updated",          QDateTime, NotNull,  kNow,       Plain)    \
    C(isDemo,              "is_demo",               bool,      NotNull,  "0",        Plain)

// clang-format on

// Table order of creation; each value is the table's ordinal and its bit in change notices.
namespace tables {
// Values count up from 0 without gaps, so an enumerator inserted in the middle shifts all later
// ones, along with their bits and their places in definition(). As an example, friends is 8, so
// its bit is 1 << 8, or 256, and the sixteen tables take up bits 0 to 15. Being unscoped, the enum
// converts to int by itself, as definition(int) and the array bound need.
enum Ordinal {
    // Holds the only column marked Secret in all the lists, password: toJson() masks it and
    // toString() passes the mark to the printer, yet equality, hashing and toColumns() work on the
    // real value. Name, url, username and password have no default and are therefore the required
    // arguments of the insert form. Marking another column Secret needs only the last entry of its
    // line changed.
    profiles,
    // The key is the pair of id and profileId, both marked TableKey, so the same channel id can
    // exist once under each profile. A query or update by id alone may therefore hit several rows;
    // add the profile id to single one out. profileId has the SQL default kProfile, so an insert
    // that leaves it out still gets a complete key. Both lastWatched and lastPosition are stored
    // here, which is not so in the next two tables.
    channels,
    // Keyed by id and profileId like channels, so the favourite flag and the position belong to
    // one profile's copy of the item. It has lastPosition but no lastWatched. Its partial row has
    // no insert form, so a writer sets the members directly and has to remember id, name,
    // streamUrl, categoryId and containerExtension, which are non-nullable and have no default.
    // Rating, plot, year, duration and cover may be NULL.
    vodItems,
    // Shares the two-part key of channels and vod_items but has neither a stream URL nor a
    // position, only lastWatched. Code written for all three tables can't assume either column is
    // there. There is no insert form here either; id, name and categoryId are the non-nullable
    // columns without a default.
    seriesItems,
    // Rows are told apart by the AUTOINCREMENT id alone. profileId is here too, with the default
    // kProfile, but as a Plain column, so it isn't part of the key as it is in the three tables
    // before. The key therefore doesn't stop the same channel, title and start time from being
    // stored twice; a writer that reloads a guide has to deal with earlier rows itself.
    epgPrograms,
    // profileId has no default here, unlike in the four tables before, so every insert has to name
    // the owning profile. accentColorValue is nullable, which keeps "no colour" apart from a
    // stored 0. genrePreferences is a text column whose default '[]' is an empty JSON array in
    // text form, so a reader gets a string to parse, not a list.
    subProfiles,
    // Has a row type but no partial-row type, so its table-info type leaves the second template
    // argument void and offers validateIntegrity for full rows and column maps only. createdAt is
    // the one column with a default. Content is named by contentId together with contentType, and
    // the list marks neither as key.
    subProfileFavorites,
    // lastWatched is non-nullable with the default kNow, whereas in channels and series_items it
    // may be NULL. An SQL default is applied on insert only, so an update of the position leaves
    // the old time in place unless lastWatched is set along with it. Mind the names as well: the
    // SQL table is sub_profile_history, while the partial-row type is
    // SubProfileHistoryTableCompanion.
    subProfileHistory,
    // A new row has the status default 'pending_sent' and no acceptedAt. The two columns are
    // independent, so code that changes the status has to set the time itself. status is free text
    // as far as the column list goes, so a misspelt value is stored without complaint from
    // integrity::check, which looks only at missing and null values.
    friends,
    // The only table without an id column: subProfileId is the key, which allows at most one code
    // per sub-profile, and storing a new code means replacing or updating the existing row. The
    // key is marked TableKey, not AutoKey, since its value is the sub-profile's own number and not
    // a generated one. The partial row has no insert form, so its members are set one by one.
    friendCodes,
    // Like sub_profile_favorites it has no partial-row type. Its message column is nullable and
    // contentName has a default, while in friend_recommendations it is the other way round:
    // message is non-nullable with a default and contentName must be given. Code that copies
    // content fields between the two tables has to handle a NULL message on the way.
    friendActivities,
    // Both fromSubProfileId and toFriendId are qint64, so the compiler accepts them swapped;
    // neither has a default, and both must be given. This is the last of the three tables without
    // a partial-row type. isRead has the default 0, so a row inserted without it counts as unread.
    friendRecommendations,
    // targetValue and currentValue are stored side by side with isCompleted and isClaimed, and the
    // list ties none of them together. Raising currentValue from 0 to a target of 5 leaves
    // isCompleted at 0 until the code sets it too. expiresAt is required and has no default,
    // unlike createdAt, so each challenge needs its end time from the caller.
    challenges,
    // The SQL name is season_progress_table, not the enumerator's name, and handwritten SQL has to
    // use it. seasonId is a Plain column beside an AUTOINCREMENT id, so the key alone doesn't
    // prevent a second row for the same season; look for an existing row before inserting.
    // claimedTiers holds text, with '[]' as its default.
    seasonProgress,
    // None of the five columns is nullable, so a null in any of them is reported by
    // integrity::check. The key is the generated id, not the pair of type and cosmetic id, so it
    // doesn't prevent the same item from being stored twice. unlockedAt has the default kNow.
    ownedCosmetics,
    // friendId is the only column an insert has to give: of the sixteen, the id is generated,
    // petId and effectId may be NULL and the rest have defaults. These defaults belong to the
    // database, not to the C++ row: level has the SQL default 1 and title 'Novice', but a
    // FriendStatsData made in code starts with value-initialised members and knows neither. The
    // SQL name is friend_stats_table.
    friendStats,
    // Not a table but the number of tables, 16, because it follows the last ordinal, 15. It sizes
    // the array in definition() and isn't a valid argument to that function. Keep it last, and add
    // new tables directly before it so that existing ordinals don't move.
    count
};
// The sixteen definitions in creation order.
const TableDef& definition(int ordinal);
} // namespace tables

// ---- Row types ----
KRV_DECLARE_ROW(ProfileData, KRV_PROFILES_COLUMNS,
                ProfileData copyWith(std::optional<QString> password = std::nullopt,
                                     std::optional<bool> isActive = std::nullopt) const;)
KRV_DECLARE_ROW(ChannelData, KRV_CHANNELS_COLUMNS)
KRV_DECLARE_ROW(VodItemData, KRV_VOD_ITEMS_COLUMNS)
KRV_DECLARE_ROW(SeriesItemData, KRV_SERIES_ITEMS_COLUMNS)
KRV_DECLARE_ROW(EpgProgramData, KRV_EPG_PROGRAMS_COLUMNS)
KRV_DECLARE_ROW(SubProfileData, KRV_SUB_PROFILES_COLUMNS)
KRV_DECLARE_ROW(SubProfileFavoriteData, KRV_SUB_PROFILE_FAVORITES_COLUMNS)
KRV_DECLARE_ROW(SubProfileHistoryData, KRV_SUB_PROFILE_HISTORY_COLUMNS)
KRV_DECLARE_ROW(FriendData, KRV_FRIENDS_COLUMNS)
KRV_DECLARE_ROW(FriendCodeData, KRV_FRIEND_CODES_COLUMNS)
KRV_DECLARE_ROW(FriendActivityData, KRV_FRIEND_ACTIVITIES_COLUMNS)
KRV_DECLARE_ROW(FriendRecommendationData, KRV_FRIEND_RECOMMENDATIONS_COLUMNS)
KRV_DECLARE_ROW(ChallengeData, KRV_CHALLENGES_COLUMNS)
KRV_DECLARE_ROW(SeasonProgressData, KRV_SEASON_PROGRESS_COLUMNS)
KRV_DECLARE_ROW(OwnedCosmeticData, KRV_OWNED_COSMETICS_COLUMNS)
KRV_DECLARE_ROW(FriendStatsData, KRV_FRIEND_STATS_COLUMNS)

// ---- Partial-row types (tables that are written), with their insert forms ----
KRV_DECLARE_COMPANION(ProfilesCompanion, KRV_PROFILES_COLUMNS,
                      static ProfilesCompanion insert(QString name, QString url, QString username, QString password,
                                                      Value<QString> profileType = {});)
KRV_DECLARE_COMPANION_WITH_ROWID(ChannelsCompanion, KRV_CHANNELS_COLUMNS,
                                 static ChannelsCompanion insert(QString id, QString name, QString streamUrl,
                                                                 QString categoryId,
                                                                 Value<std::optional<QString>> logoUrl = {},
                                                                 Value<std::optional<QString>> epgChannelId = {});)
KRV_DECLARE_COMPANION_WITH_ROWID(VodItemsCompanion, KRV_VOD_ITEMS_COLUMNS)
KRV_DECLARE_COMPANION_WITH_ROWID(SeriesItemsCompanion, KRV_SERIES_ITEMS_COLUMNS)
KRV_DECLARE_COMPANION(EpgProgramsCompanion, KRV_EPG_PROGRAMS_COLUMNS,
                      static EpgProgramsCompanion insert(QString channelId, QString title, QDateTime startTime,
                                                         QDateTime endTime,
                                                         Value<std::optional<QString>> description = {});)
KRV_DECLARE_COMPANION(SubProfilesCompanion, KRV_SUB_PROFILES_COLUMNS,
                      static SubProfilesCompanion insert(qint64 profileId, QString name, QString avatarId,
                                                         Value<bool> isChild = {},
                                                         Value<std::optional<qint64>> accentColorValue = {},
                                                         Value<QString> genrePreferences = {});)
KRV_DECLARE_COMPANION(SubProfileHistoryTableCompanion, KRV_SUB_PROFILE_HISTORY_COLUMNS,
                      static SubProfileHistoryTableCompanion insert(
                          qint64 subProfileId, QString contentId, QString contentType, Value<QString> contentName = {},
                          Value<std::optional<QString>> contentCover = {}, Value<qint64> lastPosition = {},
                          Value<qint64> totalWatchedSeconds = {});)
KRV_DECLARE_COMPANION(FriendsCompanion, KRV_FRIENDS_COLUMNS,
                      static FriendsCompanion insert(qint64 subProfileId, QString friendCode, QString friendName,
                                                     Value<QString> friendAvatarId = {}, Value<QString> status = {},
                                                     Value<std::optional<QDateTime>> acceptedAt = {},
                                                     Value<bool> isDemo = {});)
KRV_DECLARE_COMPANION(FriendCodesCompanion, KRV_FRIEND_CODES_COLUMNS)
KRV_DECLARE_COMPANION(ChallengesCompanion, KRV_CHALLENGES_COLUMNS,
                      static ChallengesCompanion insert(QString type, QString challengeKey, qint64 targetValue,
                                                        QString rewardType, QString rewardId, QDateTime expiresAt,
                                                        Value<qint64> rewardAmount = {});)
KRV_DECLARE_COMPANION(SeasonProgressTableCompanion, KRV_SEASON_PROGRESS_COLUMNS,
                      static SeasonProgressTableCompanion insert(QString seasonId);)
KRV_DECLARE_COMPANION(OwnedCosmeticsCompanion, KRV_OWNED_COSMETICS_COLUMNS,
                      static OwnedCosmeticsCompanion insert(QString cosmeticType, QString cosmeticId, QString source);)
KRV_DECLARE_COMPANION(FriendStatsTableCompanion, KRV_FRIEND_STATS_COLUMNS)
