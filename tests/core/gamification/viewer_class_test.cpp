/*
 * Turns stored viewing minutes into a class with a rank, and into a weekly summary, and checks the
 * numbers that come out. The fixture tests write raw values into the preferences behind the
 * tracker, run the real calculator or summary service to its end, and compare the returned struct.
 * Values stay in the preferences for the length of a test, so a later step sees what an earlier
 * one left unless it writes the same key again. The tests of rank progress and of the class table
 * need no stored data and run without the fixture.
 */
#include "game_fixture.h"
#include "core/database/live_queries.h"

#include "core/gamification/rpg_class_calculator.h"
#include "core/gamification/rpg_class_registry.h"
#include "core/gamification/weekly_summary_service.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

namespace {

using C = RpgClass;

// Replaces whatever the key held with the object as compact JSON text.
void setObject(PreferencesStore& prefs, const QString& key, const QJsonObject& value) {
    prefs.setString(key, QString::fromUtf8(QJsonDocument(value).toJson(QJsonDocument::Compact)));
}

} // namespace

// The calculator reads the tracker's minutes per category, as the player stores them.
class ViewerClassTest : public GameTest {
protected:
    // Each call overwrites the whole category map, so cases run one after another do not add up. A
    // name listed twice would keep its last value, since inserting into a QJsonObject replaces.
    // Input is in minutes and the result in hours: 600 gives 10.
    RpgClassResult classify(const QList<QPair<QString, int>>& categories) {
        QJsonObject minutes;
        for (const auto& [name, value] : categories) minutes.insert(name, value);
        setObject(*prefs, StatsTracker::kCategoryMinutes, minutes);
        return runTask(RpgClassCalculator(stats).calculate());
    }
};

TEST_F(ViewerClassTest, CategoriesGiveTheFirstMatchingClassInRegistryOrder) {
    // An empty secondary means that no second class may be reported, not that it is left
    // unchecked.
    struct Case {
        QList<QPair<QString, int>> categories;
        RpgClass primary;
        std::optional<RpgClass> secondary;
        RpgRank rank;
        double classHours;
    };
    // The rows sit on both sides of the limits: 11994 minutes are 199.9 hours and still master,
    // 12000 are 200 and legendary. With 100 minutes for the first class, 30 is exactly 0.3 and
    // gives no second class, while 31 does. Upper-case names with accents must match as well.
    const QList<Case> cases{
        {{}, C::warrior, {}, RpgRank::novice, 0},
        {{{"Films d'action", 600}}, C::warrior, {}, RpgRank::apprentice, 10},
        {{{"Animation Family", 60}}, C::paladin, {}, RpgRank::novice, 1},
        {{{"Star Wars", 60}}, C::warrior, {}, RpgRank::novice, 1},
        {{{"Thriller Suspense", 60}}, C::necromancer, {}, RpgRank::novice, 1},
        {{{"Sports", 60}}, C::gladiator, {}, RpgRank::novice, 1},
        {{{"Documentaires", 60}}, C::druid, {}, RpgRank::novice, 1},
        {{{"Science-fiction", 60}}, C::druid, {}, RpgRank::novice, 1},
        {{{"ÉPOUVANTE", 60}}, C::necromancer, {}, RpgRank::novice, 1},
        {{{"DRÔLE", 60}}, C::bard, {}, RpgRank::novice, 1},
        // Names that match nothing count for no class.
        {{{"", 500}, {"|", 500}, {"Divers | Autres", 500}, {"Comédie|Drame", 60}}, C::bard, {}, RpgRank::novice, 1},
        // Equal minutes keep class order; the second must be above 0.3 of the first.
        {{{"Horreur", 60}, {"Action", 60}}, C::warrior, C::necromancer, RpgRank::novice, 1},
        {{{"Action", 100}, {"Drame", 30}}, C::warrior, {}, RpgRank::novice, 100.0 / 60},
        {{{"Action", 100}, {"Drame", 31}}, C::warrior, C::paladin, RpgRank::novice, 100.0 / 60},
        // The rank follows the leading class's hours, not the total.
        {{{"Action", 599}, {"Horreur", 599}, {"Sport", 599}}, C::warrior, C::necromancer, RpgRank::novice, 599.0 / 60},
        {{{"Action", 11994}}, C::warrior, {}, RpgRank::master, 199.9},
        {{{"Action", 12000}}, C::warrior, {}, RpgRank::legendary, 200},
    };
    for (const auto& c : cases) {
        QStringList names;
        for (const auto& [name, minutes] : c.categories) names << name;
        // The joined names identify the failing row; for the first row, which has no categories,
        // the trace is empty.
        SCOPED_TRACE(names.join(", ").toStdString());
        const RpgClassResult result = classify(c.categories);
        EXPECT_EQ(toString(result.primaryClass), toString(c.primary));
        EXPECT_EQ(result.secondaryClass, c.secondary);
        EXPECT_EQ(toString(result.rank), toString(c.rank));
        EXPECT_NEAR(result.classHours, c.classHours, 1e-9);
        // Every class needs an entry even when its share is zero, and the keys must come in the
        // order of kAllRpgClasses.
        EXPECT_EQ(result.distribution.keys(), QList<RpgClass>(kAllRpgClasses.begin(), kAllRpgClasses.end()));
        double sum = 0;
        for (double share : result.distribution) sum += share;
        // Shares are fractions of the classified time, so they add up to 1. With no classified
        // time there is nothing to divide by and they stay 0.
        EXPECT_NEAR(sum, result.totalHours > 0 ? 1.0 : 0.0, 1e-9);
    }
}

TEST_F(ViewerClassTest, NoViewingAndOneCategoryGiveTheirSharesAndProgress) {
    const RpgClassResult none = classify({});
    EXPECT_EQ(none.totalHours, 0);
    for (double share : none.distribution) EXPECT_EQ(share, 0);
    // With no viewing the rank is novice, which runs from 0 to 10 hours, so nothing is done and
    // the full 10 hours remain.
    EXPECT_EQ(none.rankProgress(), 0);
    EXPECT_EQ(none.hoursToNextRank(), 10);

    const RpgClassResult action = classify({{"Films d'action", 600}});
    EXPECT_EQ(action.distribution.value(C::warrior), 1);
    EXPECT_EQ(action.totalHours, 10);
    // 10 hours is exactly where apprentice starts, so progress begins again at 0, and 50 - 10 = 40
    // hours remain.
    EXPECT_EQ(action.rankProgress(), 0);
    EXPECT_EQ(action.hoursToNextRank(), 40);

    // Unclassified minutes count in no share: 60 classified against 120 unknown.
    const RpgClassResult mixed = classify({{"Action", 45}, {"Drame", 15}, {"Inconnu", 120}});
    // The total leaves out the unknown minutes too: (45 + 15) / 60 = 1 hour, with shares of 45/60
    // and 15/60.
    EXPECT_EQ(mixed.totalHours, 1);
    EXPECT_EQ(mixed.distribution.value(C::warrior), 0.75);
    EXPECT_EQ(mixed.distribution.value(C::paladin), 0.25);
}

TEST(RpgClassResultTest, RankProgressRunsFromTheRankStartToTheNextRank) {
    struct Case {
        RpgRank rank;
        double hours;
        double progress;
        double toNext;
    };
    // Progress is the part of the rank's span already covered. Apprentice runs from 10 to 50, so
    // 30 hours give (30 - 10) / 40 = 0.5 and leave 20. Legendary has no next rank, so it counts as
    // complete with nothing left.
    const QList<Case> cases{
        {RpgRank::novice, 4, 0.4, 6},
        {RpgRank::apprentice, 30, 0.5, 20},
        {RpgRank::master, 199.9, 149.9 / 150, 0.1},
        {RpgRank::legendary, 200, 1, 0},
        {RpgRank::legendary, 5000, 1, 0},
        // Hours outside the rank's span are held to its ends.
        {RpgRank::apprentice, 60, 1, 0},
        {RpgRank::master, 20, 0, 180},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(toString(c.rank).toStdString() + " " + std::to_string(c.hours));
        // Rank and hours are set by hand and need not agree, which is how the last two rows can
        // place hours outside the rank's span.
        RpgClassResult result;
        result.rank = c.rank;
        result.classHours = c.hours;
        EXPECT_NEAR(result.rankProgress(), c.progress, 1e-9);
        EXPECT_NEAR(result.hoursToNextRank(), c.toNext, 1e-9);
    }
}

TEST(RpgClassRegistryTest, RanksTextFormsAndTheClassTable) {
    // A limit belongs to the higher rank: 9.99 hours are novice, 10 are apprentice.
    const QList<QPair<double, RpgRank>> ranks{
        {0, RpgRank::novice},  {9.99, RpgRank::novice},  {10, RpgRank::apprentice}, {49.9, RpgRank::apprentice},
        {50, RpgRank::master}, {199.9, RpgRank::master}, {200, RpgRank::legendary}};
    for (const auto& [hours, rank] : ranks) {
        SCOPED_TRACE(hours);
        EXPECT_EQ(RpgClassRegistry::rankForHours(hours), rank);
    }
    EXPECT_EQ(toString(RpgClass::warrior), "RpgClass.warrior");
    EXPECT_EQ(toString(RpgClass::gladiator), "RpgClass.gladiator");
    EXPECT_EQ(toString(RpgRank::novice), "RpgRank.novice");
    EXPECT_EQ(toString(RpgRank::legendary), "RpgRank.legendary");

    ASSERT_EQ(RpgClassRegistry::all().size(), 10);
    for (RpgClass c : kAllRpgClasses) {
        SCOPED_TRACE(toString(c).toStdString());
        const RpgClassData& data = RpgClassRegistry::get(c);
        EXPECT_EQ(data.rpgClass, c);
        // Both keys are built from the class name with a capital first letter: a class named
        // warrior needs rpgClassWarrior and rpgDescWarrior. Renaming a class therefore means
        // changing its keys too.
        QString name = rpgClassName(c);
        name[0] = name[0].toUpper();
        EXPECT_EQ(data.nameKey, "rpgClass" + name);
        EXPECT_EQ(data.descriptionKey, "rpgDesc" + name);
        EXPECT_EQ(data.gradient[0], data.color);
        // Category names are matched whatever their case, which relies on the keywords being kept
        // in lower case.
        for (const QString& keyword : data.keywords) EXPECT_EQ(keyword, keyword.toLower());
    }
    // A few fixed values from two entries catch a table row that was mixed up or cut short during
    // an edit.
    const RpgClassData& summoner = RpgClassRegistry::get(RpgClass::summoner);
    EXPECT_EQ(summoner.icon, U'\xE2CA');
    EXPECT_EQ(summoner.gradient[1], 0xFF80DEEAu);
    EXPECT_EQ(summoner.keywords.size(), 15);
    EXPECT_EQ(RpgClassRegistry::get(RpgClass::gladiator).keywords.last(), "ufc");
}

// The summary over the tracker's stored minutes; the channel names the tracker lacks come from the database.
class WeeklySummaryTest : public GameTest {
protected:
    void setDaily(QDate date, int minutes) { prefs->setInt(StatsTracker::dailyKey(date), minutes); }
    // Without an argument the service works out the streak itself. A new service is made for each
    // call, so only the preferences and the database carry over.
    WeeklySummary summary(std::optional<int> streak = std::nullopt) {
        return runTask(WeeklySummaryService(stats, db).generateSummary(streak));
    }
};

TEST_F(WeeklySummaryTest, NoViewingGivesAnEmptySummary) {
    const WeeklySummary empty = summary();
    EXPECT_EQ(empty, (WeeklySummary{0, 0, std::nullopt, 0}));
}

TEST_F(WeeklySummaryTest, WeekMinutesSplitIntoHoursAndMinutes) {
    // 14 January 2026 is a Wednesday: Monday 12 and today count, Sunday 11 does not.
    setDaily(QDate(2026, 1, 12), 100);
    setDaily(QDate(2026, 1, 14), 25);
    setDaily(QDate(2026, 1, 11), 600);
    // 100 + 25 = 125 minutes, split into 2 hours and 5. Had Sunday counted, the total would be 725
    // minutes, or 12 hours and 5.
    const WeeklySummary s = summary();
    EXPECT_EQ(s.hours, 2);
    EXPECT_EQ(s.minutes, 5);
}

TEST_F(WeeklySummaryTest, TheTopChannelCoversAllRecordedTimeAndIsNamedFromTheDatabase) {
    // Watched only last month, and known to the tracker by its id only.
    runTask(db->live().upsertChannels({ChannelsCompanion::insert("42", "Arte", "http://h/42.ts", "cat")}));
    setDaily(QDate(2025, 12, 10), 300);
    // Channel 42 wins with 300 minutes against 20. The week's own time stays at zero, which shows
    // that the two figures cover different periods.
    setObject(*prefs, StatsTracker::kChannelsWatched, {{"42", 300}, {"vod7", 20}});
    const WeeklySummary s = summary();
    EXPECT_EQ(s.topChannel, "Arte");
    EXPECT_EQ(s.hours, 0);
    EXPECT_EQ(s.minutes, 0);
}

TEST_F(WeeklySummaryTest, APassedStreakIsUsedAndSpendsNoShield) {
    // Today, then two to seven days ago: the two shields bridge yesterday and the eighth day back.
    for (int ago : {0, 2, 3, 4, 5, 6, 7}) setDaily(clock->now().date().addDays(-ago), 30);
    prefs->setInt(StatsTracker::kStreakShields, 2);

    // Both calls return 9, the seven watched days plus the two bridged ones, so only the shield
    // count tells them apart. The call with a passed streak must come first, because the other one
    // changes the stored count.
    EXPECT_EQ(summary(9).streak, 9);
    EXPECT_EQ(prefs->getInt(StatsTracker::kStreakShields), 2);

    EXPECT_EQ(summary().streak, 9);
    EXPECT_EQ(prefs->getInt(StatsTracker::kStreakShields), 1);
}

TEST_F(WeeklySummaryTest, AFailingNameLookupReachesTheCaller) {
    setObject(*prefs, StatsTracker::kChannelsWatched, {{"42", 300}});
    // The co_return is not reached, but it makes the lambda a coroutine. The exception is then
    // kept in the task and thrown again where the service awaits it, instead of leaving the call
    // itself.
    WeeklySummaryService service(stats, [](QString) -> QCoro::Task<std::optional<QString>> {
        throw std::runtime_error("lookup failed");
        co_return std::nullopt;
    });
    EXPECT_THROW(runTask(service.generateSummary()), std::runtime_error);
}
