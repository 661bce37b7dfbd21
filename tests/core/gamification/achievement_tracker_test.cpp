/*
 * Checks the values the tracker computes from preferences, viewing statistics and database rows,
 * and the unlocks it records. Reads go through getAllProgress and the score methods;
 * recordAndCheck, triggerSpecial, recordContentType and recordZap store counters and may unlock
 * entries. A computed result is reused for ten seconds unless an unlock comes in between, so a
 * test that edits the stores by hand may need a new tracker or a later clock before it reads
 * again. Cases that need blank stores replace prefs, then stats, then the tracker, because each
 * later object is built on the earlier ones.
 */
#include "achievement_fixture.h"
#include "core/database/live_queries.h"
#include "core/database/profile_queries.h"

#include "support/log_capture.h"
#include "support/signal_recorder.h"

namespace {

// Appends 0 to count - 1 to the prefix, so numbered("c", 30) gives c0 to c29. The ids are
// distinct, so an entry that counts ids sees exactly count of them.
QStringList numbered(const QString& prefix, int count) {
    QStringList ids;
    for (int i = 0; i < count; ++i) ids << prefix + QString::number(i);
    return ids;
}

// Joins the ids in list order, so one comparison checks both content and order. The entries need
// not be unlocked: the list of almost unlocked ones is passed here too.
QString unlockIds(const QList<AchievementProgress>& list) {
    QStringList ids;
    for (const auto& p : list) ids << p.achievement->id;
    return ids.join(',');
}

} // namespace

TEST_F(AchievementTest, AFreshInstallationHasNothing) {
    const auto all = runTask(tracker->getAllProgress());
    ASSERT_EQ(all.size(), 100);
    for (int i = 0; i < all.size(); ++i) {
        // Compares addresses, not contents: an entry points into the catalogue's own list, at the
        // same position.
        EXPECT_EQ(all[i].achievement, &AchievementsCatalog::achievements()[i]);
        EXPECT_EQ(all[i].currentValue, 0) << all[i].achievement->id.toStdString();
        EXPECT_FALSE(all[i].unlockedAt.has_value());
    }
    EXPECT_EQ(runTask(tracker->getTotalScore()), 0);
    EXPECT_EQ(runTask(tracker->getLevel()), 1);
    EXPECT_EQ(runTask(tracker->getLevelProgress()), 0.0);
    EXPECT_EQ(runTask(tracker->getTitle()), "Novice");
    EXPECT_TRUE(runTask(tracker->getUnlocked()).isEmpty());
    EXPECT_TRUE(runTask(tracker->getAlmostUnlocked()).isEmpty());
}

TEST_F(AchievementTest, ScoreLevelAndTitleFollowTheUnlockedCount) {
    struct Case {
        const char* name;
        // Runs after the loop has replaced the stores. The lambdas reach prefs through the test
        // object at the time of the call, so they write to the new store and not to the one that
        // existed when the table was built.
        std::function<void()> reach;
        int unlocked;
        int level;
        // The share of the way to the next level, which takes three unlocks. With 44 unlocked, 42
        // of them make 14 full steps, hence level 15, and the remaining 2 give 2/3. With exactly 3
        // the level rises to 2 and the share returns to 0.
        double levelProgress;
        const char* title;
    };
    const auto counters = [this](const QStringList& ids) {
        for (const auto& id : ids) setCounter(id, 1);
    };
    const std::vector<Case> cases{
        {"one", [&] { counters({"cast_first"}); }, 1, 1, 1.0 / 3, "Novice"},
        {"three",
         [&] {
             counters({"cast_first", "easter_404", "theme_change"});
         },
         3, 2, 0.0, "Initié"},
        {"forty-four",
         [&] {
             // 6 content, 8 total-time, 4 category, 15 genre and 6 streak entries, and 5 event counters.
             prefs->setStringList(AchievementTracker::kContentIds, numbered("c", 500));
             prefs->setInt(StatsTracker::kTotalMinutes, 30000);
             prefs->setStringList(AchievementTracker::kCategories, numbered("cat", 50));
             QJsonObject genres;
             // The keys come from the genre table itself, so each genre receives its 1200 minutes
             // and the 15 genre entries are reached. The total is then 6 + 8 + 4 + 15 + 6 + 5 =
             // 44.
             for (const auto& row : AchievementsCatalog::genreTable()) genres.insert(row.key, 1200);
             setObject(AchievementTracker::kGenreMinutes, genres);
             prefs->setInt(AchievementTracker::kStreakDays, 100);
             counters({"cast_first", "easter_404", "theme_change", "mosaic_mode", "pip_mode"});
         },
         44, 15, 2.0 / 3, "Dieu du Stream"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Blank stores for each case, since counters left by the one before would raise the count.
        // The statistics are built on the new prefs, so they have to be replaced after it and
        // before the tracker.
        prefs = std::make_shared<PreferencesStore>();
        stats = std::make_shared<StatsTracker>(prefs, challenges, season, clock);
        makeTracker();
        c.reach();
        EXPECT_EQ(runTask(tracker->getUnlockedCount()), c.unlocked);
        EXPECT_EQ(runTask(tracker->getTotalScore()), 100 * c.unlocked);
        EXPECT_EQ(runTask(tracker->getLevel()), c.level);
        EXPECT_DOUBLE_EQ(runTask(tracker->getLevelProgress()), c.levelProgress);
        EXPECT_EQ(runTask(tracker->getTitle()), QString::fromUtf8(c.title));
        EXPECT_EQ(runTask(tracker->getUnlocked()).size(), c.unlocked);
    }
    // The title steps between the levels met above.
    const QList<std::pair<int, const char*>> titles{
        {3, "Initié"},        {4, "Passionné"},         {7, "Vétéran"},           {8, "Expert"},
        {11, "Grand Maître"}, {12, "Maître du Stream"}, {14, "Maître du Stream"}, {34, "Dieu du Stream"}};
    for (const auto& [level, title] : titles)
        EXPECT_EQ(AchievementTracker::titleForLevel(level), QString::fromUtf8(title));
}

TEST_F(AchievementTest, AlmostUnlockedIsHalfWayOrMoreHighestFirst) {
    prefs->setStringList(AchievementTracker::kContentIds, numbered("c", 30)); // watch_50 at 0.6, watch_100 at 0.3
    prefs->setInt(AchievementTracker::kStreakDays, 5);                        // streak_7 at 0.71, streak_14 at 0.36
    setCounter("binge_series", 4);                                            // 0.8
    // Ordered by share: 0.8, 0.71, 0.6. Entries below one half are left out, and so are those that
    // have reached their target, which appear only in the unlocked list below.
    EXPECT_EQ(unlockIds(runTask(tracker->getAlmostUnlocked())), "binge_series,streak_7,watch_50");
    EXPECT_EQ(unlockIds(runTask(tracker->getUnlocked())), "first_watch,watch_10,streak_3");
}

TEST_F(AchievementTest, AResultIsServedAgainForTenSeconds) {
    const auto first = runTask(tracker->getAllProgress());
    // Writes straight to the preferences, without an unlock through the tracker, so nothing tells
    // it that its kept result is out of date.
    setCounter("cast_first", 1);
    clock->setNow(clock->now().addMSecs(9999));
    const auto again = runTask(tracker->getAllProgress());
    // True only when both lists share the same data block. A second computation with equal
    // contents would not pass.
    EXPECT_TRUE(again.isSharedWith(first)) << "the identical list";
    EXPECT_EQ(runTask(tracker->getTotalScore()), 0);
    // This makes exactly 10000 ms since the computation. The limit itself no longer counts as
    // fresh, so the counter set above is seen now.
    clock->setNow(clock->now().addMSecs(1));
    EXPECT_EQ(runTask(tracker->getTotalScore()), 100);
}

TEST_F(AchievementTest, CallsMadeDuringAComputationWaitForIt) {
    // A QCoro task starts running when it is called, so these three calls are under way before the
    // first one is waited for. The score, which is derived from the progress list, has to join the
    // same computation.
    auto first = tracker->getAllProgress();
    auto second = tracker->getAllProgress();
    auto score = tracker->getTotalScore();
    const auto a = runTask(std::move(first));
    const auto b = runTask(std::move(second));
    EXPECT_TRUE(b.isSharedWith(a)) << "one computation";
    EXPECT_EQ(runTask(std::move(score)), 0);
}

TEST_F(AchievementTest, TriggerSpecialUnlocksOnceAndCountsUnknownIds) {
    SignalRecorder changed(tracker.get(), &AchievementTracker::changed);
    EXPECT_TRUE(runTask(tracker->triggerSpecial("easter_404")));
    EXPECT_EQ(drainQueue(), QStringList{"easter_404"});
    EXPECT_EQ(object(AchievementTracker::kUnlocked).value("easter_404").toString(), "2026-01-14T10:00:00.000");
    EXPECT_EQ(prefs->getString(AchievementTracker::kLastUnlockTime), "2026-01-14T10:00:00.000");
    EXPECT_EQ(changed.count(), 1);

    // Kept as raw text so that the comparison after the second trigger also notices a rewritten
    // unlock time.
    const QString recordBefore = *prefs->getString(AchievementTracker::kUnlocked);
    EXPECT_FALSE(runTask(tracker->triggerSpecial("easter_404")));
    EXPECT_FALSE(notifier->hasPending());
    // The repeat does not raise the counter of an entry that is already recorded.
    EXPECT_EQ(object(AchievementTracker::kProgress).value("easter_404").toInt(), 1);
    EXPECT_EQ(*prefs->getString(AchievementTracker::kUnlocked), recordBefore);
    EXPECT_EQ(changed.count(), 1);

    EXPECT_FALSE(runTask(tracker->triggerSpecial("no_such_event")));
    EXPECT_FALSE(runTask(tracker->triggerSpecial("no_such_event")));
    // An id outside the catalogue has no target to reach: it is counted at each call, but never
    // unlocks and never returns true.
    EXPECT_EQ(object(AchievementTracker::kProgress).value("no_such_event").toInt(), 2);

    // A target of three needs the third event; a tracker without notifier still records.
    tracker =
        std::make_shared<AchievementTracker>(prefs, db, stats, clock, []() -> std::shared_ptr<AchievementNotifier> {
            // The tracker obtains its notifier by calling this function. The exception may cost
            // the toast, but the unlock must still be stored and reported as true by the third
            // call below.
            throw std::runtime_error("no notifier");
        });
    EXPECT_FALSE(runTask(tracker->triggerSpecial("create_3_subprofiles")));
    EXPECT_FALSE(runTask(tracker->triggerSpecial("create_3_subprofiles")));
    EXPECT_TRUE(runTask(tracker->triggerSpecial("create_3_subprofiles")));
    EXPECT_TRUE(object(AchievementTracker::kUnlocked).contains("create_3_subprofiles"));
}

TEST_F(AchievementTest, TheSeventhEggCompletesTheHunt) {
    const QStringList eggs{"easter_matrix",    "easter_rainbow", "easter_static", "easter_404",
                           "easter_logo_spin", "easter_disco",   "easter_retro"};
    for (const auto& egg : eggs) EXPECT_TRUE(runTask(tracker->triggerSpecial(egg)));
    // The seventh trigger brings two unlocks, the egg itself and then all_eggs, without a separate
    // call for the hunt. The queue holds the eggs in the order they were found, with the hunt
    // last.
    EXPECT_EQ(drainQueue(), QStringList(eggs) << "all_eggs");
}

// The hour of a viewing counts, never the hour the values are read at: with nothing played the entries
// stay at 0 whatever the time; a viewing recorded in their hours raises them.
TEST_F(AchievementTest, TimeOfDayEntriesCountViewingsRecordedInTheirHours) {
    struct Case {
        QTime time;
        const char* id;
        // The counter after one viewing at that time. The end of each range is excluded: 04:59
        // still counts for night_owl and 05:00 does not, 06:59 for early_bird and 07:00 not, 13:59
        // for lunch_break and 14:00 not.
        qint64 afterViewing;
    };
    const std::vector<Case> cases{
        {QTime(0, 0), "night_owl", 1},     {QTime(4, 59), "night_owl", 1},   {QTime(5, 0), "night_owl", 0},
        {QTime(5, 40), "early_bird", 1},   {QTime(6, 59), "early_bird", 1},  {QTime(7, 0), "early_bird", 0},
        {QTime(11, 59), "lunch_break", 0}, {QTime(12, 0), "lunch_break", 1}, {QTime(13, 59), "lunch_break", 1},
        {QTime(14, 0), "lunch_break", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.time.toString() + " " + c.id).toStdString());
        prefs->remove(AchievementTracker::kProgress);
        prefs->remove(AchievementTracker::kUnlocked);
        // The counters and the record were emptied behind the tracker's back. A new tracker has no
        // kept result from the previous case to serve again.
        makeTracker();
        at(QDate(2026, 1, 14), c.time);
        // This read takes place inside the tested hour, before the viewing. A value taken from the
        // clock at reading time would already be 1 here.
        EXPECT_EQ(progressOf(c.id).currentValue, 0);
        EXPECT_FALSE(progressOf(c.id).isUnlocked());
        runTask(tracker->recordAndCheck("m1", "films", std::nullopt, 20, false));
        EXPECT_EQ(progressOf(c.id).currentValue, c.afterViewing);
    }
}

TEST_F(AchievementTest, AMarathonCountsOnItsDayOnlyAndKeepsItsDate) {
    // The statistics take seconds and the tracker takes minutes, so both calls describe the same
    // two hours.
    runTask(stats->recordSession("m1", "Film", 120 * 60, "vod"));
    const auto unlocked = runTask(tracker->recordAndCheck("m1", "films", std::nullopt, 120, false));
    EXPECT_TRUE(idsOf(unlocked).contains("marathon_2h"));
    EXPECT_TRUE(progressOf("marathon_2h").isUnlocked());

    makeTracker();
    at(QDate(2026, 1, 15), QTime(10, 0));
    const auto nextDay = progressOf("marathon_2h");
    // The value belongs to the current day and falls back to 0, and isUnlocked follows the value.
    // unlockedAt comes from the stored record instead, so the date of the day before remains. Code
    // that asks whether an entry was ever reached must look at the date.
    EXPECT_EQ(nextDay.currentValue, 0);
    EXPECT_FALSE(nextDay.isUnlocked());
    EXPECT_EQ(nextDay.unlockedAt, QDateTime(QDate(2026, 1, 14), QTime(10, 0)));
}

TEST_F(AchievementTest, WeekendMinutesAreTheTwoCalendarDaysOfThisWeekend) {
    struct Case {
        QDateTime now;
        QDate saturday; // none on a weekday
    };
    // Also the change weekends of Europe/Paris, where a step of 24 hours from Saturday evening lands on
    // Monday (spring) and one back from Sunday evening stays on Sunday (autumn).
    const std::vector<Case> cases{
        {QDateTime(QDate(2026, 1, 16), QTime(23, 0)), {}},
        {QDateTime(QDate(2026, 1, 17), QTime(10, 0)), QDate(2026, 1, 17)},
        {QDateTime(QDate(2026, 1, 18), QTime(23, 30)), QDate(2026, 1, 17)},
        {QDateTime(QDate(2026, 1, 19), QTime(0, 30)), {}},
        {QDateTime(QDate(2026, 3, 28), QTime(23, 30)), QDate(2026, 3, 28)},
        {QDateTime(QDate(2026, 10, 25), QTime(23, 30)), QDate(2026, 10, 24)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now.toString(Qt::ISODate).toStdString());
        prefs = std::make_shared<PreferencesStore>();
        stats = std::make_shared<StatsTracker>(prefs, challenges, season, clock);
        makeTracker();
        clock->setNow(c.now);
        // dayOfWeek runs from 1 for Monday to 7 for Sunday, so this is the Friday of the same
        // Monday-to-Sunday week. Sunday 18 January gives 18 + (5 - 7) = 16; Monday 19 January
        // gives 23, the Friday ahead.
        const QDate friday = c.now.date().addDays(5 - c.now.date().dayOfWeek());
        // Fills Thursday to Monday with 999 to 1003. The values all differ, so taking a wrong day
        // changes the sum: only Saturday and Sunday give 1001 + 1002 = 2003.
        for (int i = -1; i <= 3; ++i) prefs->setInt(StatsTracker::dailyKey(friday.addDays(i)), 1000 + i);
        const qint64 expected = c.saturday.isValid() ? (1000 + 1) + (1000 + 2) : 0;
        // Checks the table against the computed Friday, so a mistyped Saturday cannot pass
        // unnoticed.
        if (c.saturday.isValid()) { ASSERT_EQ(c.saturday, friday.addDays(1)); }
        EXPECT_EQ(progressOf("weekend_warrior").currentValue, expected);
    }
}

TEST_F(AchievementTest, FavouritesAndFinishedMoviesComeFromTheDatabase) {
    // The counts read the rows of stored profiles only.
    const qint64 profile =
        runTask(db->providerProfiles().insertProfile(ProfilesCompanion::insert("Panel", "http://h", "u", "p")));
    runTask(db->providerProfiles().setActiveProfile(profile));
    QList<ChannelsCompanion> channels;
    for (const char* id : {"1", "2", "3"}) channels << ChannelsCompanion::insert(id, id, "http://h/live/x.ts", "c");
    runTask(db->live().upsertChannels(channels));
    runTask(db->live().toggleChannelFavorite("1", true));
    runTask(db->live().toggleChannelFavorite("2", true));
    struct Movie {
        const char* id;
        // Without a value the length is unknown. Such a movie, like one with length 0, is never
        // finished, however far the position is.
        std::optional<qint64> duration;
        qint64 position;
        bool favourite;
    };
    // Past 85 % of a known, positive duration is finished.
    const QList<Movie> movies{{"a", 100, 86, true},
                              {"b", 100, 85, true},
                              {"c", std::nullopt, 500, false},
                              {"d", 0, 10, false},
                              {"e", 7200, 6200, false}};
    for (const auto& m : movies)
        runTask(db->insertRow(VodItemsCompanion{.id = m.id,
                                                .name = m.id,
                                                .streamUrl = "http://h/m.mkv",
                                                .categoryId = "m",
                                                .containerExtension = "mkv",
                                                .durationSecs = m.duration,
                                                .isFavorite = m.favourite,
                                                .lastPosition = m.position}));
    runTask(db->insertRow(SeriesItemsCompanion{.id = "s", .name = "s", .categoryId = "s", .isFavorite = true}));

    // Two channels, two movies and one series: favourites of the three kinds are added together.
    EXPECT_EQ(progressOf("fav_5").currentValue, 5);
    EXPECT_TRUE(progressOf("fav_5").isUnlocked());
    // Movie a is at 86 % and e at 6200 / 7200, about 86.1 %. Movie b stands at exactly 85 % and is
    // not finished, because the limit has to be passed.
    EXPECT_EQ(progressOf("finish_movie").currentValue, 2);
}

TEST_F(AchievementTest, DaysOfUseCountWholeDaysAndNeverBelowZero) {
    struct Case {
        QString firstUse;
        qint64 days;
    };
    // Measured against 14 January 2026 10:00. From 15 December 10:00 that is exactly 30 days;
    // starting one millisecond later leaves 29 whole days. A date in the future or a text that is
    // no date gives 0 rather than a negative number or an error.
    const std::vector<Case> cases{
        {"2025-12-15T10:00:00.000", 30},
        {"2025-12-15T10:00:00.001", 29},
        {"2025-12-15T09:59:59.512318", 30}, // with microseconds
        {"2026-01-17T10:00:00.000", 0},     // in the future
        {"hier", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firstUse.toStdString());
        prefs->setString(AchievementTracker::kFirstUseDate, c.firstUse);
        // The clock stands still between the cases, so the same tracker would serve the result of
        // the previous date again.
        makeTracker();
        EXPECT_EQ(progressOf("app_1_month").currentValue, c.days);
    }
}

TEST_F(AchievementTest, BadStoredValuesReadAsEmptyAndNeverStopTheGame) {
    struct Case {
        QString key;
        // Stores a value that cannot be read as expected: cut-off JSON, JSON of another kind, or a
        // preference of another type, such as a number where a list belongs.
        std::function<void()> spoil;
    };
    const std::vector<Case> cases{
        {AchievementTracker::kUnlocked, [&] { prefs->setString(AchievementTracker::kUnlocked, "{\"first_watch\":"); }},
        {AchievementTracker::kProgress, [&] { prefs->setString(AchievementTracker::kProgress, "[1,2]"); }},
        {AchievementTracker::kGenreMinutes, [&] { prefs->setString(AchievementTracker::kGenreMinutes, "42"); }},
        {AchievementTracker::kContentIds, [&] { prefs->setString(AchievementTracker::kContentIds, "ch1"); }},
        {AchievementTracker::kCategories, [&] { prefs->setInt(AchievementTracker::kCategories, 3); }},
        {AchievementTracker::kLiveChannels, [&] { prefs->setBool(AchievementTracker::kLiveChannels, true); }},
        {AchievementTracker::kStreakDays, [&] { prefs->setString(AchievementTracker::kStreakDays, "sept"); }},
        {AchievementTracker::kNightCount, [&] { prefs->setStringList(AchievementTracker::kNightCount, {"1"}); }},
        {AchievementTracker::kFirstUseDate, [&] { prefs->setInt(AchievementTracker::kFirstUseDate, 2026); }},
        {AchievementTracker::kSearchCount, [&] { prefs->setString(AchievementTracker::kSearchCount, "beaucoup"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        prefs = std::make_shared<PreferencesStore>();
        stats = std::make_shared<StatsTracker>(prefs, challenges, season, clock);
        makeTracker();
        c.spoil();
        // Starts after the damage is done and before the first read, so the lines it holds come
        // from reading the bad value. One of them has to name the key, which tells a maintainer
        // what was ignored.
        LogCapture log;
        EXPECT_EQ(runTask(tracker->getTotalScore()), 0);
        EXPECT_TRUE(log.lines().join('\n').contains(c.key)) << log.lines().join('\n').toStdString();
        later();
        // Recording on top of the bad value must behave as on a new installation: one unlock,
        // returned and queued once.
        const auto unlocked = runTask(tracker->recordAndCheck("ch1", "news", QString("Action"), 5, true));
        EXPECT_EQ(idsOf(unlocked), QStringList{"first_watch"});
        EXPECT_EQ(drainQueue(), QStringList{"first_watch"});
    }
}

TEST_F(AchievementTest, AnUnreadableRecordIsKeptAsideAndUnreadableTimesGiveNoDate) {
    // Whatever its kind, the unreadable record is kept aside as it was.
    const QList<QVariant> spoiled{QString("{oops"), QString("[\"cast_first\"]"), 7, QStringList{"cast_first"}};
    for (const QVariant& bad : spoiled) {
        SCOPED_TRACE(bad.toString().toStdString());
        prefs = std::make_shared<PreferencesStore>();
        stats = std::make_shared<StatsTracker>(prefs, challenges, season, clock);
        makeTracker();
        // setValues takes a QVariant as it is, which lets one loop store a text, a number and a
        // list under the same key. The typed setters would each allow only one kind.
        prefs->setValues({{AchievementTracker::kUnlocked, bad}});
        setCounter("cast_first", 1);
        LogCapture log;
        EXPECT_EQ(runTask(tracker->getUnlockedCount()), 1);
        // The counter still makes the entry unlocked, but its date was in the record that cannot
        // be read.
        EXPECT_FALSE(progressOf("cast_first").unlockedAt.has_value());
        EXPECT_GE(log.count("[ACHIEVEMENTS]"), 1);

        // This unlock is the first write to the record after the damage. The new record holds only
        // easter_404, so the old value would be lost if it were not copied to the backup key
        // first.
        EXPECT_TRUE(runTask(tracker->triggerSpecial("easter_404")));
        EXPECT_EQ(prefs->value(AchievementTracker::kUnlockedBackup), bad);
        EXPECT_EQ(object(AchievementTracker::kUnlocked).keys(), QStringList{"easter_404"});
        drainQueue();
    }
    // A readable record is never copied aside.
    EXPECT_TRUE(runTask(tracker->triggerSpecial("easter_static")));
    // The copy is still the one from the last round of the loop. Copying the readable record now
    // would overwrite it.
    EXPECT_EQ(prefs->value(AchievementTracker::kUnlockedBackup), spoiled.last());

    // A recorded id with an unparsable time counts as announced and has no date.
    setObject(AchievementTracker::kUnlocked, QJsonObject{{"cast_first", "la veille"}, {"easter_404", 7}});
    later();
    EXPECT_FALSE(progressOf("cast_first").unlockedAt.has_value());
    EXPECT_TRUE(progressOf("cast_first").isUnlocked());
    // The presence of the id decides, not its time: neither a text that is no date nor a number
    // makes the entry unlock a second time.
    EXPECT_FALSE(runTask(tracker->triggerSpecial("cast_first")));
    EXPECT_FALSE(runTask(tracker->triggerSpecial("easter_404")));
}

// Each kind of content counts once toward all_3_types, whatever the order and the repeats.
TEST_F(AchievementTest, AChannelAMovieAndASeriesMakeAllThreeTypes) {
    const struct {
        // "movie" and "vod" are one kind, stored as "vod", so the step from one to the other
        // leaves the counter at 2. Only the step that brings the third kind returns true; its
        // repeat returns false.
        const char* type;
        bool unlocks;
        int counter;
    } steps[] = {{"live", false, 1}, {"live", false, 1},  {"movie", false, 2},
                 {"vod", false, 2},  {"series", true, 3}, {"series", false, 3}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.type);
        EXPECT_EQ(runTask(tracker->recordContentType(step.type)), step.unlocks);
        EXPECT_EQ(object(AchievementTracker::kProgress).value("all_3_types").toInt(), step.counter);
    }
    EXPECT_EQ(drainQueue(), QStringList{"all_3_types"});
    // The kinds are kept in the order in which they first came.
    EXPECT_EQ(prefs->getStringList(AchievementTracker::kContentTypes), (QStringList{"live", "vod", "series"}));
}

// Ten changes of channel within one minute; the same channel again is no change, and older changes drop out.
TEST_F(AchievementTest, TenChannelChangesWithinAMinuteMakeASpeedZapper) {
    // Moves the clock on before recording, so afterSecs is the time since the previous call, not
    // since the start.
    const auto zap = [&](int channel, int afterSecs) {
        clock->setNow(clock->now().addSecs(afterSecs));
        return runTask(tracker->recordZap(QString::number(channel)));
    };
    // Nine changes, at 6, 12 and so on up to 54 seconds after the start.
    for (int c = 1; c <= 9; ++c) EXPECT_FALSE(zap(c, 6)) << c;
    EXPECT_FALSE(zap(9, 1)) << "the channel already playing";
    // Now at 68 seconds. The change at 6 is 62 seconds old and drops out, which leaves eight of
    // the first nine plus this one: nine changes. One second later the change at 12 is still
    // within the minute, and channel 11 makes ten.
    EXPECT_FALSE(zap(10, 13)) << "the first change is over a minute old";
    EXPECT_FALSE(notifier->hasPending());
    EXPECT_TRUE(zap(11, 1)) << "ten changes within the minute";
    EXPECT_EQ(drainQueue(), QStringList{"speed_zapper"});
    // A null channel id is no change and unlocks nothing.
    EXPECT_FALSE(runTask(tracker->recordZap(QString())));
}

// An unlock makes the score read again at once, so a screen that reads it on `changed` shows the new level.
TEST_F(AchievementTest, AnUnlockIsReadAtOnceDespiteTheReuse) {
    // This read is needed: it fills the kept result with a score of 0. The clock does not move
    // afterwards, so only the unlocks can cause the fresh score of 3 x 100 and the step to level
    // 2.
    EXPECT_EQ(runTask(tracker->getTotalScore()), 0);
    for (const char* id : {"easter_404", "easter_rainbow", "easter_static"})
        EXPECT_TRUE(runTask(tracker->triggerSpecial(id)));
    EXPECT_EQ(runTask(tracker->getTotalScore()), 300);
    EXPECT_EQ(runTask(tracker->getLevel()), 2);
}
