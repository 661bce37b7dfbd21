/*
 * Generates the bodies behind the types declared in tables.h and adds the parts written by hand:
 * the lookup from ordinal to definition, ProfileData's copyWith and the insert forms. An insert
 * form takes the columns that must be given as plain arguments and those that may be omitted as
 * Value arguments. Columns it doesn't offer stay untouched in the returned object, and the caller
 * can still set them before writing.
 */
#include "core/database/tables.h"

#include <iterator>

// The SQL name, ordinal and rowid flag are given by hand and must agree with the rest: the ordinal
// with the enum in tables.h, and the flag with the partial-row macro. It is true for channels,
// vod_items and series_items, the same three that use the WITH_ROWID form below.
KRV_DEFINE_TABLE(ProfileData, KRV_PROFILES_COLUMNS, "profiles", tables::profiles, false)
KRV_DEFINE_TABLE(ChannelData, KRV_CHANNELS_COLUMNS, "channels", tables::channels, true)
KRV_DEFINE_TABLE(VodItemData, KRV_VOD_ITEMS_COLUMNS, "vod_items", tables::vodItems, true)
KRV_DEFINE_TABLE(SeriesItemData, KRV_SERIES_ITEMS_COLUMNS, "series_items", tables::seriesItems, true)
KRV_DEFINE_TABLE(EpgProgramData, KRV_EPG_PROGRAMS_COLUMNS, "epg_programs", tables::epgPrograms, false)
KRV_DEFINE_TABLE(SubProfileData, KRV_SUB_PROFILES_COLUMNS, "sub_profiles", tables::subProfiles, false)
KRV_DEFINE_TABLE(SubProfileFavoriteData, KRV_SUB_PROFILE_FAVORITES_COLUMNS, "sub_profile_favorites",
                 tables::subProfileFavorites, false)
KRV_DEFINE_TABLE(SubProfileHistoryData, KRV_SUB_PROFILE_HISTORY_COLUMNS, "sub_profile_history",
                 tables::subProfileHistory, false)
KRV_DEFINE_TABLE(FriendData, KRV_FRIENDS_COLUMNS, "friends", tables::friends, false)
KRV_DEFINE_TABLE(FriendCodeData, KRV_FRIEND_CODES_COLUMNS, "friend_codes", tables::friendCodes, false)
KRV_DEFINE_TABLE(FriendActivityData, KRV_FRIEND_ACTIVITIES_COLUMNS, "friend_activities", tables::friendActivities,
                 false)
KRV_DEFINE_TABLE(FriendRecommendationData, KRV_FRIEND_RECOMMENDATIONS_COLUMNS, "friend_recommendations",
                 tables::friendRecommendations, false)
KRV_DEFINE_TABLE(ChallengeData, KRV_CHALLENGES_COLUMNS, "challenges", tables::challenges, false)
KRV_DEFINE_TABLE(SeasonProgressData, KRV_SEASON_PROGRESS_COLUMNS, "season_progress_table", tables::seasonProgress,
                 false)
KRV_DEFINE_TABLE(OwnedCosmeticData, KRV_OWNED_COSMETICS_COLUMNS, "owned_cosmetics", tables::ownedCosmetics, false)
KRV_DEFINE_TABLE(FriendStatsData, KRV_FRIEND_STATS_COLUMNS, "friend_stats_table", tables::friendStats, false)

KRV_DEFINE_COMPANION(ProfilesCompanion, ProfileData, KRV_PROFILES_COLUMNS)
KRV_DEFINE_COMPANION_WITH_ROWID(ChannelsCompanion, ChannelData, KRV_CHANNELS_COLUMNS)
KRV_DEFINE_COMPANION_WITH_ROWID(VodItemsCompanion, VodItemData, KRV_VOD_ITEMS_COLUMNS)
KRV_DEFINE_COMPANION_WITH_ROWID(SeriesItemsCompanion, SeriesItemData, KRV_SERIES_ITEMS_COLUMNS)
KRV_DEFINE_COMPANION(EpgProgramsCompanion, EpgProgramData, KRV_EPG_PROGRAMS_COLUMNS)
KRV_DEFINE_COMPANION(SubProfilesCompanion, SubProfileData, KRV_SUB_PROFILES_COLUMNS)
KRV_DEFINE_COMPANION(SubProfileHistoryTableCompanion, SubProfileHistoryData, KRV_SUB_PROFILE_HISTORY_COLUMNS)
KRV_DEFINE_COMPANION(FriendsCompanion, FriendData, KRV_FRIENDS_COLUMNS)
KRV_DEFINE_COMPANION(FriendCodesCompanion, FriendCodeData, KRV_FRIEND_CODES_COLUMNS)
KRV_DEFINE_COMPANION(ChallengesCompanion, ChallengeData, KRV_CHALLENGES_COLUMNS)
KRV_DEFINE_COMPANION(SeasonProgressTableCompanion, SeasonProgressData, KRV_SEASON_PROGRESS_COLUMNS)
KRV_DEFINE_COMPANION(OwnedCosmeticsCompanion, OwnedCosmeticData, KRV_OWNED_COSMETICS_COLUMNS)
KRV_DEFINE_COMPANION(FriendStatsTableCompanion, FriendStatsData, KRV_FRIEND_STATS_COLUMNS)

const TableDef& tables::definition(int ordinal) {
    // The position in this array is the ordinal, so the order has to match the enum exactly:
    // definition(tables::friendCodes) reads entry 9, which is FriendCodeData's. The bound count
    // rejects an extra entry at compile time, but a missing one would silently leave a null
    // pointer at the end. The array is built on the first call.
    static const TableDef* const all[count] = {&ProfileData::table(),
                                               &ChannelData::table(),
                                               &VodItemData::table(),
                                               &SeriesItemData::table(),
                                               &EpgProgramData::table(),
                                               &SubProfileData::table(),
                                               &SubProfileFavoriteData::table(),
                                               &SubProfileHistoryData::table(),
                                               &FriendData::table(),
                                               &FriendCodeData::table(),
                                               &FriendActivityData::table(),
                                               &FriendRecommendationData::table(),
                                               &ChallengeData::table(),
                                               &SeasonProgressData::table(),
                                               &OwnedCosmeticData::table(),
                                               &FriendStatsData::table()};
    // There is no range check; ordinal must lie between 0 and count - 1, that is 0 to 15.
    return *all[ordinal];
}

// An empty optional means keep the present value. copyWith(std::nullopt, true) changes isActive
// alone, while an optional holding an empty string does replace the password. The source row is
// never modified.
ProfileData ProfileData::copyWith(std::optional<QString> password, std::optional<bool> isActive) const {
    ProfileData copy = *this;
    if (password) copy.password = *password;
    if (isActive) copy.isActive = *isActive;
    return copy;
}

// ---- insert forms: required columns as arguments, the AUTOINCREMENT key never set ----

ProfilesCompanion ProfilesCompanion::insert(QString name, QString url, QString username, QString password,
                                            Value<QString> profileType) {
    // id, macAddress, isActive and createdAt are left out; the first is the AUTOINCREMENT key and
    // the others have SQL defaults in the column list. An omitted profileType has the default
    // 'xtream' there.
    ProfilesCompanion c;
    c.name = std::move(name);
    c.url = std::move(url);
    c.username = std::move(username);
    c.password = std::move(password);
    c.profileType = std::move(profileType);
    return c;
}

ChannelsCompanion ChannelsCompanion::insert(QString id, QString name, QString streamUrl, QString categoryId,
                                            Value<std::optional<QString>> logoUrl,
                                            Value<std::optional<QString>> epgChannelId) {
    // The text id comes from the caller, but profileId, the other half of the key, is not a
    // parameter and has the SQL default kProfile. For a row under another profile, set profileId
    // on the returned object.
    ChannelsCompanion c;
    c.id = std::move(id);
    c.name = std::move(name);
    c.streamUrl = std::move(streamUrl);
    c.categoryId = std::move(categoryId);
    // Two layers are at work here: Value tells whether the column is given at all, and the
    // optional inside tells whether the given value is NULL.
    c.logoUrl = std::move(logoUrl);
    c.epgChannelId = std::move(epgChannelId);
    return c;
}

EpgProgramsCompanion EpgProgramsCompanion::insert(QString channelId, QString title, QDateTime startTime,
                                                  QDateTime endTime, Value<std::optional<QString>> description) {
    // profileId is not a parameter and has the default kProfile, as in channels. The two times are
    // stored as passed, without checking that endTime comes after startTime.
    EpgProgramsCompanion c;
    c.channelId = std::move(channelId);
    c.title = std::move(title);
    c.startTime = std::move(startTime);
    c.endTime = std::move(endTime);
    c.description = std::move(description);
    return c;
}

SubProfilesCompanion SubProfilesCompanion::insert(qint64 profileId, QString name, QString avatarId, Value<bool> isChild,
                                                  Value<std::optional<qint64>> accentColorValue,
                                                  Value<QString> genrePreferences) {
    // Here profileId is an argument, because sub_profiles gives that column no default. isActive
    // and createdAt are left to theirs.
    SubProfilesCompanion c;
    c.profileId = profileId;
    c.name = std::move(name);
    c.avatarId = std::move(avatarId);
    c.isChild = isChild;
    c.accentColorValue = std::move(accentColorValue);
    c.genrePreferences = std::move(genrePreferences);
    return c;
}

SubProfileHistoryTableCompanion SubProfileHistoryTableCompanion::insert(qint64 subProfileId, QString contentId,
                                                                        QString contentType, Value<QString> contentName,
                                                                        Value<std::optional<QString>> contentCover,
                                                                        Value<qint64> lastPosition,
                                                                        Value<qint64> totalWatchedSeconds) {
    // lastWatched is not offered, since its SQL default is kNow. Position and watched seconds have
    // the default 0 when omitted.
    SubProfileHistoryTableCompanion c;
    c.subProfileId = subProfileId;
    c.contentId = std::move(contentId);
    c.contentType = std::move(contentType);
    c.contentName = std::move(contentName);
    c.contentCover = std::move(contentCover);
    c.lastPosition = lastPosition;
    c.totalWatchedSeconds = totalWatchedSeconds;
    return c;
}

FriendsCompanion FriendsCompanion::insert(qint64 subProfileId, QString friendCode, QString friendName,
                                          Value<QString> friendAvatarId, Value<QString> status,
                                          Value<std::optional<QDateTime>> acceptedAt, Value<bool> isDemo) {
    // An omitted status has the SQL default 'pending_sent'. createdAt and remoteUserId are not
    // offered; the second is nullable and can be set later.
    FriendsCompanion c;
    c.subProfileId = subProfileId;
    c.friendCode = std::move(friendCode);
    c.friendName = std::move(friendName);
    c.friendAvatarId = std::move(friendAvatarId);
    c.status = std::move(status);
    c.acceptedAt = std::move(acceptedAt);
    c.isDemo = isDemo;
    return c;
}

ChallengesCompanion ChallengesCompanion::insert(QString type, QString challengeKey, qint64 targetValue,
                                                QString rewardType, QString rewardId, QDateTime expiresAt,
                                                Value<qint64> rewardAmount) {
    // expiresAt comes before rewardAmount, unlike in the column list, because required arguments
    // have to precede the optional one. Progress and both flags are left out and have the default
    // 0.
    ChallengesCompanion c;
    c.type = std::move(type);
    c.challengeKey = std::move(challengeKey);
    c.targetValue = targetValue;
    c.rewardType = std::move(rewardType);
    c.rewardId = std::move(rewardId);
    c.expiresAt = std::move(expiresAt);
    c.rewardAmount = rewardAmount;
    return c;
}

SeasonProgressTableCompanion SeasonProgressTableCompanion::insert(QString seasonId) {
    // The season is the one column without a default besides the key; XP and tier have 0, claimed
    // tiers '[]' and the start time kNow.
    SeasonProgressTableCompanion c;
    c.seasonId = std::move(seasonId);
    return c;
}

OwnedCosmeticsCompanion OwnedCosmeticsCompanion::insert(QString cosmeticType, QString cosmeticId, QString source) {
    // The three arguments are all strings, so the compiler won't notice a swapped pair; keep the
    // order type, id, source.
    OwnedCosmeticsCompanion c;
    c.cosmeticType = std::move(cosmeticType);
    c.cosmeticId = std::move(cosmeticId);
    c.source = std::move(source);
    return c;
}
