/*
 * Builds the world, regional and friends leaderboards. Each asks the account service first and
 * falls back to a board made on the device when the user is signed out, the call fails or no
 * entries come back. The world and regional fallbacks invent players from a seed based on the ISO
 * week, with minutes spread around the user's own; the friends fallback uses stored statistics.
 * Both kinds of fallback add the current user and rank by weekly minutes, whereas a board from the
 * service keeps its own order and ranks.
 */
#include "features/friends/data/leaderboard_service.h"

#include "core/database/app_database.h"
#include "core/database/social_queries.h"
#include "core/errors/exceptions.h"
#include "core/network/api_client.h"
#include "core/profile/viewer_identity.h"
#include "core/stats/stats_tracker.h"
#include "core/sub_profile/sub_profile_service.h"
#include "core/utils/seeded_shuffle.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/preferences_store.h"

#include <QHash>
#include <QJsonArray>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>

namespace {

// Both counts are twice the length of their name list (50 and 25), so the second half of each
// board gets numbered names.
constexpr int kWorldPlayers = 100;
constexpr int kRegionalPlayers = 50;

const QString kDefaultAvatar = QStringLiteral("avatar_cat");

// The position counts from 1. One wrong field rejects the whole answer: fromServer catches the
// exception and its caller builds the local board.
[[noreturn]] void wrongType(const char* key, qsizetype position) {
    throw std::runtime_error(std::string("leaderboard entry ") + std::to_string(position) + ": \"" + key +
                             "\" has the wrong type");
}

// JSON null counts as absent: the service writes it for a frame or pet the user has not chosen.
std::optional<QJsonValue> present(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull()) return std::nullopt;
    return v;
}

// Absent and wrong are kept apart: a missing value lets the caller choose a default, while a value
// of another type throws.
std::optional<qint64> number(const QJsonObject& o, const char* key, qsizetype position) {
    const auto v = present(o, key);
    if (!v) return std::nullopt;
    if (!v->isDouble()) wrongType(key, position);
    const double d = v->toDouble();
    // Within this bound a double still holds whole numbers exactly, and the conversion to qint64
    // cannot overflow.
    if (!std::isfinite(d) || std::abs(d) > 9.0e15) wrongType(key, position);
    // Fractions are cut towards zero, so 12.9 becomes 12.
    return qint64(std::trunc(d));
}

// An empty string counts as present and is returned as it is.
std::optional<QString> text(const QJsonObject& o, const char* key, qsizetype position) {
    const auto v = present(o, key);
    if (!v) return std::nullopt;
    if (!v->isString()) wrongType(key, position);
    return v->toString();
}

std::optional<QString> nonEmpty(const std::optional<QString>& s) {
    if (!s || s->isEmpty()) return std::nullopt;
    return s;
}

} // namespace

// api may be null, in which case fromServer gives up at once and the boards are made locally. A
// missing clock becomes the system clock. The database and the preferences are used unchecked.
LeaderboardService::LeaderboardService(std::shared_ptr<AppDatabase> database,
                                       std::shared_ptr<PreferencesStore> preferences, std::shared_ptr<ApiClient> api,
                                       std::shared_ptr<Clock> clock)
    : database_(std::move(database)),
      preferences_(std::move(preferences)),
      api_(std::move(api)),
      clock_(clock ? std::move(clock) : Clock::system()) {}

// generatePlayers hands these names out by index and draws from the whole list afterwards, so
// reordering, adding or removing one changes the boards a given seed produces.
const QStringList& LeaderboardService::worldNames() {
    static const QStringList names{
        "XStreamKing",    "MovieBoss",      "BingeWatcher_DE", "TvJunkie_UK",   "StreamNinja_JP",   "CouchPotato_US",
        "FlixMaster_BR",  "ScreenTime_AU",  "SeriesFan_ES",    "VodHunter_IT",  "ChannelSurfer_CA", "BingeLord_IN",
        "PopcornKing_MX", "StreamGuru_KR",  "TeleFan_PT",      "MediaFreak_NL", "ShowRunner_SE",    "PixelPro_NO",
        "WatchParty_PL",  "FlixAddict_RU",  "TubeHero_TR",     "ScreenBoss_ZA", "ReelMaster_PH",    "BingeKnight_IE",
        "StreamChamp_BE", "VodNinja_CH",    "CineFan_AR",      "TvGuru_CL",     "FlixHero_CO",      "ShowTime_EG",
        "MediaKing_NG",   "WatchMaster_KE", "ScreenHero_GH",   "BingeQueen_TH", "StreamLord_VN",    "TubeNinja_MY",
        "FlixFan_SG",     "PopcornPro_ID",  "VodChamp_TW",     "CineHero_HK",   "TvBoss_AE",        "ShowFan_SA",
        "MediaPro_QA",    "WatchNinja_IL",  "ScreenGuru_FI",   "BingeChamp_DK", "StreamFan_CZ",     "FlixNinja_RO",
        "TubeKing_HU",    "CineBoss_GR"};
    return names;
}

const QStringList& LeaderboardService::regionalNames() {
    static const QStringList names{"StreamMaster", "CinePhile",  "NightOwl99",   "BingeQueen",  "SportsFanatic",
                                   "MegaStream",   "TvAddict",   "ZapKing",      "FilmBuff",    "SeriesHunter",
                                   "PopcornLover", "VodMaster",  "ScreenJunkie", "FlixKing",    "EcranTotal",
                                   "CouchHero_FR", "ZappeurPro", "MarathonMan",  "ReplayQueen", "PrimeFan",
                                   "TeleGeek",     "BuzzStream", "PixelCine",    "SofaKing_FR", "StreamNinja_FR"};
    return names;
}

// The avatar is drawn by index, so the order and length of this list also shape the generated
// boards.
const QStringList& LeaderboardService::avatarIds() {
    static const QStringList ids{"avatar_cat",  "avatar_dog",   "avatar_fox",  "avatar_owl",   "avatar_bear",
                                 "avatar_wolf", "avatar_eagle", "avatar_lion", "avatar_panda", "avatar_tiger"};
    return ids;
}

int LeaderboardService::isoWeek(QDate date) {
    // Gives the ISO week, with Monday as day 1. A Friday 1 January gives (1 - 5 + 10) / 7 = 0,
    // which means the day still belongs to the last week of the year before. The call for 31
    // December yields at least 52, so the recursion goes one step deep.
    const int w = (date.dayOfYear() - date.dayOfWeek() + 10) / 7;
    if (w < 1) return isoWeek(QDate(date.year() - 1, 12, 31));
    // A year ending on Monday, Tuesday or Wednesday has its last days in week 1 of the next one.
    // For a Tuesday 31 December in a common year, (365 - 2 + 10) / 7 is 53, and 1 is returned.
    if (w == 53 && QDate(date.year(), 12, 31).dayOfWeek() <= 3) return 1;
    return w;
}

// One level per full hour, held between 1 and 10: 59 minutes give 1, 150 give 2, and 600 or more
// give 10.
int LeaderboardService::levelFor(qint64 weekMinutes) { return int(std::clamp<qint64>(weekMinutes / 60, 1, 10)); }

QList<LeaderboardEntry> LeaderboardService::parseBoard(const QJsonObject& answer) {
    QList<LeaderboardEntry> board;
    const QJsonValue entries = answer.value(QLatin1String("entries"));
    // A missing or malformed list yields an empty board, which fromServer treats as no answer.
    if (!entries.isArray()) return board;
    const QJsonArray array = entries.toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
        // Skipped elements still take their place in the positions of the ones after them.
        if (!array.at(i).isObject()) continue;
        const QJsonObject o = array.at(i).toObject();
        const qsizetype position = i + 1;
        LeaderboardEntry e;
        // An entry without a rank takes its place in the answer, counted from 1.
        e.rank = int(number(o, "rank", position).value_or(position));
        e.name = text(o, "username", position).value_or(QStringLiteral("Joueur #%1").arg(position));
        e.weekMinutes = number(o, "weekMinutes", position).value_or(0);
        e.level = int(number(o, "level", position).value_or(1));
        e.avatarId = text(o, "avatarId", position).value_or(kDefaultAvatar);
        e.frameId = text(o, "frameId", position);
        e.petId = text(o, "petId", position);
        if (const auto current = present(o, "isCurrentUser")) {
            if (!current->isBool()) wrongType("isCurrentUser", position);
            e.isCurrentUser = current->toBool();
        }
        e.isDemo = false;
        board.append(e);
    }
    return board;
}

QList<LeaderboardEntry> LeaderboardService::generatePlayers(const Generated& board, qint64 userMinutes) {
    // The floor of 30 gives a user who has watched little or nothing rivals with some minutes.
    const qint64 base = std::max<qint64>(userMinutes, 30);
    // The minutes span the base plus and minus the spread. With a base of 30 and a spread of 0.6,
    // low is 12 and high is 48, so the range is 36.
    const qint64 low = qint64((1.0 - board.spread) * double(base));
    const qint64 high = qint64((1.0 + board.spread) * double(base));
    // The lower limit keeps the bound of the draws above zero, and the upper one makes the
    // narrowing to 32 bits lossless.
    const auto range = std::uint32_t(std::clamp<qint64>(high - low, 1, std::numeric_limits<std::uint32_t>::max()));
    const QStringList& names = board.names;
    const auto nameCount = std::uint32_t(names.size());
    const auto avatarCount = std::uint32_t(avatarIds().size());

    // Every draw goes through the one portable bounded draw, in this exact order per player.
    std::mt19937 g(board.seed);
    QSet<QString> used;
    QList<LeaderboardEntry> players;
    for (int i = 0; i < board.players; ++i) {
        QString name;
        // The first players take the listed names in order. On the world board the 51st player is
        // the first to get a drawn name with a number after it.
        if (i < names.size()) {
            name = names.at(i);
        } else {
            const QString stem = names.at(qsizetype(seeded::below(g, nameCount)));
            // If the name is taken, the stem stays and only the number is drawn again, now from a
            // wider range, until the name is free.
            name = stem + QLatin1Char('_') + QString::number(seeded::below(g, 999));
            while (used.contains(name)) name = stem + QLatin1Char('_') + QString::number(seeded::below(g, 9999));
        }
        used.insert(name);
        const qint64 a = seeded::below(g, range);
        const qint64 b = seeded::below(g, range);
        // The mean of two draws gathers the players around the middle of the range, near the
        // user's own minutes, with few at the edges. With low 12 and range 36 the result runs from
        // 12 to 47.
        const qint64 minutes = std::max<qint64>(low + (a + b) / 2, 0);
        LeaderboardEntry e;
        e.name = name;
        e.weekMinutes = minutes;
        e.level = levelFor(minutes);
        e.avatarId = avatarIds().at(qsizetype(seeded::below(g, avatarCount)));
        e.isDemo = true;
        players.append(e);
    }
    return players;
}

// Ranks are plain positions, so equal minutes still get different ranks: 90, 90 and 40 become 1, 2
// and 3. The stable sort keeps tied entries in the order they came, and since the current user is
// appended last, the user ranks below anyone with the same minutes.
QList<LeaderboardEntry> LeaderboardService::ranked(QList<LeaderboardEntry> entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const LeaderboardEntry& a, const LeaderboardEntry& b) {
        return a.weekMinutes > b.weekMinutes;
    });
    for (qsizetype i = 0; i < entries.size(); ++i) entries[i].rank = int(i + 1);
    return entries;
}

qint64 LeaderboardService::userWeekMinutes() const {
    // Calendar dates, so a week across a clock change still has its seven days.
    const QDate today = clock_->now().date();
    // Qt counts Monday as day 1, so on a Thursday this goes back 1 - 4 = -3 days.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    qint64 total = 0;
    for (int i = 0; i < 7; ++i) {
        // The key comes from StatsTracker itself, so the key format is not repeated here. Days
        // without a stored value, such as those still to come, add nothing.
        const QString key = StatsTracker::dailyKey(monday.addDays(i));
        // The day's value may be stored as an integer or a double. The double is read only when no
        // integer is found, and its fraction is dropped.
        if (const auto v = preferences_->getInt(key)) total += *v;
        else if (const auto d = preferences_->getDouble(key)) total += qint64(*d);
    }
    return total;
}

LeaderboardEntry LeaderboardService::currentUserEntry(qint64 weekMinutes) const {
    LeaderboardEntry e;
    e.name = preferences_->getString(QStringLiteral("user_display_name")).value_or(QStringLiteral("Utilisateur"));
    e.weekMinutes = weekMinutes;
    e.level = levelFor(weekMinutes);
    e.avatarId = preferences_->getString(QStringLiteral("user_avatar_id")).value_or(kDefaultAvatar);
    // The identity is optional. When it shows a viewer, its name and avatar replace the ones from
    // the preferences, while the frame and pet below come from the preferences either way.
    if (identity_ && identity_->showsViewer()) {
        const UserProfile shown = identity_->shown();
        e.name = shown.displayName;
        e.avatarId = shown.avatarId;
    }
    e.frameId = preferences_->getString(QStringLiteral("user_frame_id"));
    e.petId = preferences_->getString(QStringLiteral("user_pet_id"));
    e.isCurrentUser = true;
    return e;
}

QList<LeaderboardEntry> LeaderboardService::generatedBoard(bool world) const {
    // The week number is the changing part of the seed. In week 10 the world board is seeded with
    // 10 * 53 + 13 = 543 and the regional one with 10 * 31 + 7 = 317, so the two draw from
    // different sequences.
    const int week = isoWeek(clock_->now().date());
    const Generated board = world ? Generated{kWorldPlayers, worldNames(), quint32(week * 53 + 13), 0.6}
                                  : Generated{kRegionalPlayers, regionalNames(), quint32(week * 31 + 7), 0.4};
    // Read once and used for both the players and the user's own entry, so the spread is centred
    // on the number the user sees.
    const qint64 minutes = userWeekMinutes();
    QList<LeaderboardEntry> entries = generatePlayers(board, minutes);
    entries.append(currentUserEntry(minutes));
    return ranked(std::move(entries));
}

QCoro::Task<QList<LeaderboardEntry>> LeaderboardService::localFriendsBoard() {
    auto database = database_;
    auto readingStats = database->social().getAllFriendStats();
    const QList<FriendStatsData> stats = co_await std::move(readingStats);
    auto readingFriends = database->selectAll<FriendData>();
    const QList<FriendData> friends = co_await std::move(readingFriends);
    // The map holds pointers into friends, so that list must neither change nor go away while the
    // map is in use.
    QHash<qint64, const FriendData*> byId;
    for (const auto& f : friends) byId.insert(f.id, &f);
    // Every viewer has friends of their own, the same demo friends among them: only the watching one's are listed.
    // A row whose friend is gone names no viewer and stays.
    const qint64 viewer = viewers_ ? viewers_->activeSubProfileId().value_or(-1) : -1;

    QList<LeaderboardEntry> entries;
    for (const auto& s : stats) {
        // Gives null when no friend has this id, and the lines below then use a numbered name and
        // skip the friend's avatar.
        const FriendData* f = byId.value(s.friendId);
        // With no active viewer the id compared is -1, which leaves the rows without a friend and
        // the user's own entry.
        if (f && f->subProfileId != viewer) continue;
        LeaderboardEntry e;
        e.name = f ? f->friendName : QStringLiteral("Ami #%1").arg(s.friendId);
        // The level is worked out from the minutes again instead of taken from the stored row, so
        // it follows the same scale as the other local entries.
        e.weekMinutes = s.weekMinutes;
        e.level = levelFor(s.weekMinutes);
        // The avatar in the statistics wins, then the one of the friend row, then the default; an
        // empty text counts as missing.
        e.avatarId = !s.avatarId.isEmpty()                 ? s.avatarId
                     : (f && !f->friendAvatarId.isEmpty()) ? f->friendAvatarId
                                                           : kDefaultAvatar;
        e.frameId = nonEmpty(s.frameId);
        e.petId = s.petId;
        e.isDemo = s.isDemo;
        entries.append(e);
    }
    // Added whatever the tables hold, so this board has at least one entry.
    entries.append(currentUserEntry(userWeekMinutes()));
    co_return ranked(std::move(entries));
}

// Returns a board only when it has entries. The failure text is taken by value because it is still
// needed after the coroutine has been suspended.
QCoro::Task<std::optional<QList<LeaderboardEntry>>> LeaderboardService::fromServer(bool friendsOnly, int limit,
                                                                                   QString failureLine) {
    auto api = api_;
    try {
        // Being signed out is an ordinary case and leaves no log line, unlike a failed call.
        if (!api || !co_await api->isAuthenticated()) co_return std::nullopt;
        auto asking = api->getLeaderboard(friendsOnly, limit);
        const QJsonObject answer = co_await std::move(asking);
        QList<LeaderboardEntry> board = parseBoard(answer);
        if (board.isEmpty()) co_return std::nullopt;
        // This also catches the type errors thrown by parseBoard, not just network failures.
        co_return board;
    } catch (...) { klog::line(failureLine + errorText(std::current_exception())); }
    co_return std::nullopt;
}

// The fallback runs only after the service has given nothing usable, so no players are generated
// when its board is shown.
QCoro::Task<QList<LeaderboardEntry>> LeaderboardService::getWorldLeaderboard() {
    auto server = fromServer(false, 100, QStringLiteral("[Leaderboard] Backend world fetch failed, using fake: "));
    if (auto board = co_await std::move(server)) co_return *board;
    co_return generatedBoard(true);
}

QCoro::Task<QList<LeaderboardEntry>> LeaderboardService::getRegionalLeaderboard() {
    auto server = fromServer(false, 50, QStringLiteral("[Leaderboard] Backend regional fetch failed, using fake: "));
    if (auto board = co_await std::move(server)) co_return *board;
    // false picks the regional names, their player count and the narrower spread of 0.4.
    co_return generatedBoard(false);
}

QCoro::Task<QList<LeaderboardEntry>> LeaderboardService::getFriendLeaderboard() {
    auto server = fromServer(true, 50, QStringLiteral("[Leaderboard] Backend friends fetch failed, using local: "));
    if (auto board = co_await std::move(server)) co_return *board;
    // Unlike the other two, this fallback reads the database, so it is a coroutine and has to be
    // awaited.
    auto local = localFriendsBoard();
    co_return co_await std::move(local);
}
