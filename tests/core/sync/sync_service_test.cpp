/*
 * Checks SyncService from both sides: what the uploads send and the downloads report, and when the
 * timer runs. syncAll posts progress and favourites and records a time mark for what was sent;
 * onLogin fetches both lists and restarts the 300-second timer. Tests fill the database through
 * the fixture, script the server's answers, then look at recorded requests, marks and log lines.
 * Waiting is done by advancing the fake clock and letting the event loop catch up, so a clock step
 * is followed by spinUntil or drainEvents before a count is checked.
 */
#include "sync_fixture.h"
#include "core/database/profile_queries.h"

#include "support/log_capture.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace std::chrono_literals;

namespace {

// Local time in January 2026. The fixture's clock stands at noon on the 5th, so these times lie in
// its past.
QDateTime at(int day, int h, int m, int s = 0) { return QDateTime(QDate(2026, 1, day), QTime(h, m, s)); }

} // namespace

TEST_F(SyncTest, UploadsSendTheExactBodiesInKeyOrderAndSetTheMarks) {
    signIn();
    const qint64 sub = activeSubProfile("Zoé");
    // Films take position and duration from this table and their date from the history. m1 and m2
    // have both a position and a date and are sent; m3 has position 0 and is left out.
    movie("m1", 120, 5400, true);
    movie("m2", 30, std::nullopt);
    movie("m3", 0, 100);
    movie("m4", 50, 100);                                 // never in the history: not dated, not sent
    history(sub, "vod", "m1", 0, 600, at(4, 20, 30, 15)); // no position: dates m1 but is not sent itself
    // Series progress comes from the history row itself: position 300 is sent as progress_seconds,
    // and the 900 watched seconds as duration_seconds. The live row below has position 0 and is
    // not sent.
    history(sub, "series", "s1:e2", 300, 900, at(4, 21, 0, 5));
    history(sub, "live", "c9", 0, 50, at(4, 22, 0));
    // Another sub-profile of the same provider profile watched m1 later: that is the movie's time.
    const qint64 other = runTask(
        db->insertRow(SubProfilesCompanion::insert(runTask(db->providerProfiles().getActiveProfile())->id, "B", "a2")));
    history(other, "vod", "m1", 140, 700, at(5, 9, 0));
    history(other, "vod", "m2", 30, 30, at(3, 8, 0));
    sql("INSERT INTO channels(id, name, stream_url, category_id, is_favorite) VALUES ('c1', 'C', 'u', 'k', 1), "
        "('c2', 'D', 'u', 'k', 0)");
    sql("INSERT INTO series_items(id, name, category_id, is_favorite) VALUES ('s1', 'S', 'k', 1)");
    // This favourite exists for the viewer alone, not in the film table. It is sent after the
    // flagged channels, films and series.
    sql(QStringLiteral("INSERT INTO sub_profile_favorites(sub_profile_id, content_id, content_type) VALUES (%1, 'x9', "
                       "'vod')")
            .arg(sub)
            .toUtf8());
    server.route("POST", "/api/sync/progress", TestResponse::json(R"({"success":true})"));
    server.route("POST", "/api/sync/favorites", TestResponse::json(R"({"success":true})"));

    LogCapture log;
    runTask(sync->syncAll());

    ASSERT_EQ(server.requestCount("/api/sync/progress"), 1);
    // The comparison is byte for byte, so key order and spacing count. m1 was watched on the 4th
    // at 20:30:15 and on the 5th at 09:00, and the later time wins. m2 has a NULL duration, sent
    // as 0. The series row carries the viewer's name.
    EXPECT_EQ(
        QString::fromUtf8(server.lastRequest("/api/sync/progress")->body).toStdString(),
        QStringLiteral(
            R"({"items":[)"
            R"({"content_type":"vod","content_id":"m1","progress_seconds":120,"duration_seconds":5400,"last_watched":"2026-01-05T09:00:00.000","profile_name":""},)"
            R"({"content_type":"vod","content_id":"m2","progress_seconds":30,"duration_seconds":0,"last_watched":"2026-01-03T08:00:00.000","profile_name":""},)"
            R"({"content_type":"series","content_id":"s1:e2","progress_seconds":300,"duration_seconds":900,"last_watched":"2026-01-04T21:00:05.000","profile_name":"Zoé"}]})")
            .toStdString());
    ASSERT_EQ(server.requestCount("/api/sync/favorites"), 1);
    EXPECT_EQ(server.lastRequest("/api/sync/favorites")->body,
              QByteArray(R"({"favorites":[{"content_type":"live","content_id":"c1","action":"add"},)"
                         R"({"content_type":"vod","content_id":"m1","action":"add"},)"
                         R"({"content_type":"series","content_id":"s1","action":"add"},)"
                         R"({"content_type":"vod","content_id":"x9","action":"add"}]})"));
    EXPECT_EQ(server.lastRequest("/api/sync/progress")->header("Authorization"), QByteArray("Bearer ") + kToken);
    // The fake clock has not moved during the run, so the mark can be compared exactly.
    EXPECT_EQ(preferences->getInt64("sync_last_progress"), clock->nowMs());
    EXPECT_EQ(preferences->getInt64("sync_last_favorites"), clock->nowMs());
    // The one film counted is m4. m3 has no history either, but its position of 0 rules it out
    // before dates matter.
    EXPECT_EQ(log.lines(), QStringList{"[SYNC] 1 movies without a watch time not sent"});
    EXPECT_FALSE(sync->isRunning());
}

TEST_F(SyncTest, ProgressHoldsAtMost200HistoryRowsAndNothingToSendMakesNoRequest) {
    signIn();
    server.route("POST", "/api/sync/progress", TestResponse::json("{}"));
    server.route("POST", "/api/sync/favorites", TestResponse::json("{}"));
    // An odd value set beforehand shows that a run without uploads leaves an existing mark alone,
    // while the missing favourites mark isn't created.
    preferences->setInt64("sync_last_progress", 111);

    // Nothing anywhere (no provider profile either): no request, the marks as they were.
    runTask(sync->syncAll());
    EXPECT_EQ(server.requests().size(), 0);
    EXPECT_EQ(preferences->getInt64("sync_last_progress"), 111);
    EXPECT_FALSE(preferences->contains("sync_last_favorites"));

    const qint64 sub = activeSubProfile("A");
    // One transaction around the 250 inserts, instead of a commit for each.
    sql("BEGIN");
    // Positions run from 10 to 259, so no row drops out for being 0 and the limit alone explains
    // the 200 items.
    for (int i = 0; i < 250; ++i) history(sub, "series", QString::number(i), 10 + i, 60, at(4, 12, 0));
    sql("COMMIT");
    runTask(sync->syncAll());
    const auto body = QJsonDocument::fromJson(server.lastRequest("/api/sync/progress")->body).object();
    EXPECT_EQ(body.value("items").toArray().size(), 200);
    EXPECT_EQ(server.requestCount("/api/sync/favorites"), 0);
}

TEST_F(SyncTest, SignedOutSendsNothingAndStartsNoTimer) {
    activeSubProfile("A");
    movie("m1", 120, 5400, true);
    // Any request would be answered, and a download would report one item. There is also a film
    // ready to upload, so zero requests and an empty result show that the missing token stops both
    // directions.
    server.setFallback([](const RecordedRequest&) { return TestResponse::json(R"({"items":[{}]})"); });

    LogCapture log;
    runTask(sync->syncAll());
    const SyncResult result = runTask(sync->onLogin());
    EXPECT_TRUE(result.isEmpty());
    // Being signed out is not reported as a failure.
    EXPECT_EQ(result.failure, SyncFailure::none);
    EXPECT_EQ(server.requests().size(), 0);
    EXPECT_FALSE(sync->isPeriodicSyncActive());
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST_F(SyncTest, ABusyRunSkipsTheNextOne) {
    signIn();
    // Position 0 keeps this film out of the progress upload, so the favourites request is the only
    // one expected.
    movie("m1", 0, 0, true);
    // The answer is held back until the fake clock has moved 1000 ms, which keeps the first run
    // busy for as long as the test needs.
    server.route("POST", "/api/sync/favorites", TestResponse::json("{}").after(1000ms));

    auto first = startTask(sync->syncAll());
    // Wait until the request has arrived; otherwise the second syncAll might be tested before the
    // first is under way.
    ASSERT_TRUE(spinUntil([&] { return server.requestCount("/api/sync/favorites") == 1; }));
    EXPECT_TRUE(sync->isRunning());
    runTask(sync->syncAll()); // returns at once, sends nothing
    clock->advance(1000ms);
    ASSERT_TRUE(spinUntil([&] { return first->done; }));
    EXPECT_EQ(server.requestCount("/api/sync/favorites"), 1);
    EXPECT_FALSE(sync->isRunning());
    // The clock is now 1000 ms past the start of the run, so the mark shows the time of
    // completion, not of the start.
    EXPECT_EQ(preferences->getInt64("sync_last_favorites"), clock->nowMs());
}

TEST_F(SyncTest, TheTimerRunsEvery300SecondsWhileTheSessionLasts) {
    signIn();
    movie("m1", 0, 0, true);
    server.route("POST", "/api/sync/favorites", TestResponse::json("{}"));
    server.route("POST", "/api/auth/logout", TestResponse::json("{}"));
    server.route("GET", "/api/sync/progress", TestResponse::json(R"({"items":[]})"));
    server.route("GET", "/api/sync/favorites", TestResponse::json(R"({"favorites":[]})"));

    // Downloads use the same path with GET, so a plain requestCount would mix them with the
    // uploads.
    const auto posts = [this] {
        int n = 0;
        for (const auto& r : server.requests()) n += r.method == "POST" && r.path == "/api/sync/favorites";
        return n;
    };
    sync->startPeriodicSync();
    clock->advance(299s);
    drainEvents();
    EXPECT_EQ(posts(), 0);
    clock->advance(1s);
    // Also wait for the run to end, because a tick that meets a busy run is skipped and would
    // upset the later counts.
    ASSERT_TRUE(spinUntil([&] { return posts() == 1 && !sync->isRunning(); }));

    // onLogin restarts the period from now.
    clock->advance(200s);
    // At this point 200 s of the period have gone. Had the old period kept going, it would fire
    // 100 s later, so the quiet 299 s that follow show the restart. onLogin itself posts no
    // favourites.
    runTask(sync->onLogin());
    clock->advance(299s);
    drainEvents();
    EXPECT_EQ(posts(), 1);
    clock->advance(1s);
    ASSERT_TRUE(spinUntil([&] { return posts() == 2 && !sync->isRunning(); }));

    // Signing out stops it.
    runTask(api->logout());
    EXPECT_FALSE(sync->isPeriodicSyncActive());
    // Two full periods pass, enough for a timer still running to show itself.
    clock->advance(600s);
    drainEvents();
    EXPECT_EQ(posts(), 2);

    // So does a session the service ends (a refused refresh).
    signIn();
    sync->startPeriodicSync();
    // getProfile gets a 401, the client tries to refresh, and this second 401 ends the session.
    // The call throws, and the events are drained before the timer is checked.
    server.route("POST", "/api/auth/refresh", TestResponse::json(R"({"message":"expired"})", 401));
    server.route("GET", "/api/users/me", TestResponse::json(R"({"message":"expired"})", 401));
    EXPECT_ANY_THROW(runTask(api->getProfile()));
    drainEvents();
    EXPECT_FALSE(sync->isPeriodicSyncActive());
}

TEST_F(SyncTest, DownloadsAskSinceTheMarkAndReportHonestly) {
    signIn();
    // One list is wrapped in data and the other is not; both forms are read. The total is 3 + 2 =
    // 5.
    QByteArray progressAnswer = R"({"data":{"items":[{"a":1},{"b":2},{"c":3}]}})";
    QByteArray favoritesAnswer = R"({"favorites":[{"content_id":"x"},{"content_id":"y"}]})";
    server.route("GET", "/api/sync/progress",
                 [&](const RecordedRequest&) { return TestResponse::json(progressAnswer); });
    server.route("GET", "/api/sync/favorites",
                 [&](const RecordedRequest&) { return TestResponse::json(favoritesAnswer); });

    SyncResult result = runTask(sync->onLogin());
    EXPECT_EQ(result.totalItems(), 5);
    EXPECT_EQ(result.failure, SyncFailure::none);
    EXPECT_FALSE(server.lastRequest("/api/sync/progress")->query.hasQueryItem("since"));
    EXPECT_FALSE(server.lastRequest("/api/sync/favorites")->query.hasQueryItem("since"));
    EXPECT_TRUE(sync->isPeriodicSyncActive());

    // The mark is in milliseconds and goes out as local time with three decimals and no zone:
    // 11:00:07 plus 250 ms becomes 11:00:07.250. Favourites still send no since, as the download
    // before this one set no mark.
    preferences->setInt64("sync_last_progress", at(5, 11, 0, 7).toMSecsSinceEpoch() + 250);
    result = runTask(sync->onLogin());
    EXPECT_EQ(server.lastRequest("/api/sync/progress")->query.queryItemValue("since"), "2026-01-05T11:00:07.250");
    EXPECT_FALSE(server.lastRequest("/api/sync/favorites")->query.hasQueryItem("since"));

    struct Case {
        const char* name;
        QByteArray body;
        int status;
        int items;
        SyncFailure failure;
    };
    // Both endpoints get the same body, but each reads its own key. A missing or null list counts
    // as no items, a value of another type as a failure. Elements are counted without a look
    // inside, so three mixed values give 3.
    const Case cases[] = {
        {"absent", R"({"other":[1]})", 200, 0, SyncFailure::none},
        {"null", R"({"items":null,"favorites":null})", 200, 0, SyncFailure::none},
        {"not a list", R"({"items":"x","favorites":{"a":1}})", 200, 0, SyncFailure::failed},
        {"empty body", "", 200, 0, SyncFailure::none},
        {"html", "<html><body>maintenance</body></html>", 200, 0, SyncFailure::none},
        {"elements not inspected", R"({"items":[1,"x",null],"favorites":[]})", 200, 3, SyncFailure::none},
        {"server error", R"({"message":"boom"})", 500, 0, SyncFailure::failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        progressAnswer = favoritesAnswer = c.body;
        // Sent as raw text under a JSON content type, because some of these bodies are not JSON.
        server.route("GET", "/api/sync/progress", TestResponse::text(c.body, c.status, "application/json"));
        server.route("GET", "/api/sync/favorites", TestResponse::text(c.body, c.status, "application/json"));
        result = runTask(sync->onLogin());
        EXPECT_EQ(result.totalItems(), c.items);
        EXPECT_EQ(result.failure, c.failure);
    }

    // With no server to connect to, the failure is unreachable, where the 500 answer above gave
    // failed.
    server.close();
    result = runTask(sync->onLogin());
    EXPECT_TRUE(result.isEmpty());
    EXPECT_EQ(result.failure, SyncFailure::unreachable);
}

TEST_F(SyncTest, FailuresAreLoggedByKindWithoutAddressBodyOrToken) {
    signIn();
    movie("m1", 0, 0, true);
    // The error body repeats the token on purpose, so a log line that quoted the body would fail
    // the check at the end.
    server.route("POST", "/api/sync/favorites", TestResponse::json(R"({"message":"bad body tok-SECRET-123"})", 400));
    // A dropped connection is logged as network, unlike a server status or a wrongly shaped
    // answer.
    server.route("GET", "/api/sync/progress", TestResponse::drop());
    server.route("GET", "/api/sync/favorites", TestResponse::json(R"({"favorites":"x"})"));
    // After the refused upload the old mark has to remain, so 5 is expected again below.
    preferences->setInt64("sync_last_favorites", 5);

    LogCapture log;
    runTask(sync->syncAll());
    runTask(sync->onLogin());
    EXPECT_EQ(preferences->getInt64("sync_last_favorites"), 5);
    QStringList lines = log.lines();
    lines.sort(); // the two downloads run together
    EXPECT_EQ(lines,
              (QStringList{"[SYNC] Favourites download failed: not a list",
                           "[SYNC] Favourites upload failed: server 400", "[SYNC] Progress download failed: network"}));
    for (const auto& line : log.lines()) {
        EXPECT_FALSE(line.contains(kToken)) << line.toStdString();
        EXPECT_FALSE(line.contains("127.0.0.1")) << line.toStdString();
    }
}
