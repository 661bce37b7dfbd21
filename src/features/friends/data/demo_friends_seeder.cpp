/*
 * Gives a sub-profile a set of sample friends with matching statistics. One transaction first
 * looks for an accepted demo friend and stops if it finds one; otherwise it writes, for each entry
 * of a fixed table, a friend row and then a statistics row that points to it. Names, levels and
 * totals come from the table, while the codes, the acceptance dates and today's minutes are drawn
 * at random.
 */
#include "features/friends/data/demo_friends_seeder.h"

#include "core/database/app_database.h"
#include "platform/clock.h"

#include <QRandomGenerator>

#include <array>
#include <cmath>

namespace {

struct DemoFriend {
    const char* name;
    const char* avatarId;
    int level;
    const char* title;
    int totalMinutes;
    int weekMinutes;
    int currentStreak;
    int longestStreak;
    int contentCount;
};

// Some titles hold accented letters, so these texts must be UTF-8 and are read back with fromUtf8.
const std::array<DemoFriend, 5> kDemoFriends{{
    {"StreamMaster42", "gaming_gamer", 8, "Expert", 4800, 420, 12, 30, 156},
    {"CinePhile_FR", "cinema_cinephile", 5, "Cinéphile", 2400, 280, 5, 14, 89},
    {"NightOwl99", "espace_etoile", 6, "Noctambule", 3200, 350, 8, 21, 112},
    {"SportsFanatic", "animaux_loup", 4, "Fan", 1800, 180, 3, 10, 67},
    {"BingeQueen", "cinema_star", 7, "Passionnée", 3800, 480, 15, 45, 203},
}};

// Demo codes only look like codes; they come from the full alphabet and never pass for real ones.
QString demoCode(QRandomGenerator& random) {
    static const QString chars = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    QString code = QStringLiteral("KRV-");
    for (int i = 0; i < 8; ++i) {
        if (i == 4) code += '-';
        // bounded() excludes its upper limit, so the index runs from 0 to 35 and stays inside the
        // 36 characters.
        code += chars.at(int(random.bounded(quint32(chars.size()))));
    }
    return code;
}

} // namespace

QCoro::Task<int> DemoFriendsSeeder::seed(AppDatabase& database, qint64 subProfileId, const Clock& clock) {
    const QDateTime now = clock.now();
    // Named before awaiting: GCC 12 destroys temporaries of a co_await expression twice.
    auto seeding = database.transaction([subProfileId, now](DatabaseConnection& c) -> int {
        const auto demo =
            c.select("SELECT 1 FROM friends WHERE sub_profile_id = ? AND status = 'accepted' AND is_demo = 1 "
                     "LIMIT 1",
                     {subProfileId});
        // Pending or blocked demo friends do not count here, as the query asks for accepted ones
        // only.
        if (!demo.empty()) return 0;
        QRandomGenerator random(QRandomGenerator::global()->generate());
        const int hour = now.time().hour();
        for (const auto& d : kDemoFriends) {
            // bounded(60) gives 0 to 59, so the friendship was accepted between 5 and 64 days ago.
            const QDateTime acceptedAt = now.addDays(-qint64(random.bounded(60) + 5));
            // The friend goes in first because the statistics row needs the id this insert
            // returns.
            const qint64 friendId = c.insert(FriendsCompanion::insert(
                subProfileId, demoCode(random), QString::fromUtf8(d.name), QString::fromUtf8(d.avatarId),
                QStringLiteral("accepted"), std::optional<QDateTime>(acceptedAt), true));
            const double perDay = std::round(d.weekMinutes / 7.0);
            FriendStatsTableCompanion stats;
            stats.friendId = friendId;
            stats.totalMinutes = qint64(d.totalMinutes);
            stats.weekMinutes = qint64(d.weekMinutes);
            // Today's share grows with the hour and varies by a factor from 0.5 to 1.5. With 420
            // minutes a week perDay is 60; at 12 o'clock half of that is 30, so the result lies
            // between 15 and 45. In the hour after midnight it is 0.
            stats.todayMinutes = qint64(std::round(hour / 24.0 * perDay * (random.generateDouble() + 0.5)));
            stats.currentStreak = qint64(d.currentStreak);
            stats.longestStreak = qint64(d.longestStreak);
            stats.contentCount = qint64(d.contentCount);
            stats.level = qint64(d.level);
            stats.title = QString::fromUtf8(d.title);
            stats.avatarId = QString::fromUtf8(d.avatarId);
            stats.frameId = QStringLiteral("none");
            stats.isDemo = true;
            c.insert(stats);
        }
        return int(kDemoFriends.size());
    });
    co_return co_await std::move(seeding);
}
