/*
 * Runs the guide page against a real stored catalogue and a local server, and counts the requests
 * that reach that server. SetUp stores more locked channels than a guide has rows, then builds the
 * repository from its remote and local sources; lock() and open() bring up the rest. Server
 * answers can be held on the shared test clock, so a test decides when a place for the next
 * request becomes free. The page has to go before that clock is moved for the last time.
 */
#include "core/epg/epg_reminder_service.h"
#include "core/parental/parental_control.h"
#include "features/epg/data/epg_local_datasource.h"
#include "features/epg/data/epg_remote_datasource.h"
#include "features/epg/data/epg_repository_impl.h"
#include "features/epg/presentation/epg_guide_page.h"
#include "features/live/domain/get_live_categories_use_case.h"
#include "features/live/domain/get_live_channels_use_case.h"
#include "core/database/live_queries.h"

#include "../live/live_test_support.h"
#include "support/keeping_secure_store.h"

#include <QUrlQuery>

using namespace std::chrono_literals;

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The guide over the stored catalogue and the local fake Xtream server, with the parental lock on
// category "adult".
class EpgGuideProvider : public LiveDataTest {
protected:
    void SetUp() override {
        LiveDataTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the lines below would run on a half-built fixture.
        if (HasFatalFailure()) return;
        useXtream();
        // Answers delayed with after() wait on this clock, so they arrive when a test advances it
        // and not as real time passes.
        server.http().setClock(clock);
        parental = std::make_shared<ParentalControl>(keeping, prefs, clock);
        parental->setIterationsForNewPins(1000);
        // 150 locked channels sort before 120 allowed ones.
        QList<ChannelsCompanion> rows;
        // The number is padded to three digits so that sorting by name follows the counter: "A
        // 002" comes before "A 010". The first letter of the id, x or n, tells later checks which
        // category a row came from.
        const auto add = [&rows](const QString& id, const QString& name, const QString& category) {
            rows << ChannelsCompanion::insert(id, name, "http://h/live/{cred}/{cred}/" + id + ".m3u8", category);
        };
        for (int i = 0; i < 150; ++i) add(QString("x%1").arg(i), QString("A %1").arg(i, 3, 10, QChar('0')), "adult");
        for (int i = 0; i < 120; ++i) add(QString("n%1").arg(i), QString("B %1").arg(i, 3, 10, QChar('0')), "news");
        runTask(database->live().upsertChannels(rows));
        guide = std::make_shared<EpgRepositoryImpl>(std::make_shared<EpgRemoteDatasource>(http, profiles),
                                                    std::make_shared<EpgLocalDatasource>(database));
    }
    // The page goes first so that nothing new is asked for. Moving the clock a minute then makes
    // held answers due, and draining lets their waiting tasks finish while the repository and the
    // server still exist.
    void TearDown() override {
        page.reset();
        clock->advance(1min);
        drainEvents();
        guide.reset();
        LiveDataTest::TearDown();
    }
    void lock() {
        runTask(parental->setLockedCategories({"adult"}));
        runTask(parental->setPIN("1234"));
        ASSERT_TRUE(parental->isLocked());
    }
    // Returns once the channels are loaded, which does not mean that the programmes are: with held
    // answers the guide requests are still in flight. The empty argument is the callback that
    // counts openings, which these tests do without.
    void open() {
        page = std::make_unique<EpgGuidePage>();
        page->setDependencies({guide,
                               std::make_shared<EpgReminderService>(prefs, clock),
                               std::make_shared<GetLiveCategoriesUseCase>(repository),
                               std::make_shared<GetLiveChannelsUseCase>(repository),
                               prefs,
                               clock,
                               {},
                               parental});
        page->start();
        ASSERT_TRUE(spinUntil([&] { return !page->loading(); }));
    }
    // Counts over the server's whole request log, so the result grows through a test and includes
    // requests not yet answered.
    int guideRequests() const {
        int n = 0;
        for (const auto& r : server.http().requests()) n += r.query.queryItemValue("action") == "get_short_epg" ? 1 : 0;
        return n;
    }
    QStringList rowIds() const {
        QStringList out;
        for (const auto& r : page->rows()->rows()) out << r.channelId;
        return out;
    }

    std::shared_ptr<KeepingSecureStore> keeping = std::make_shared<KeepingSecureStore>();
    std::shared_ptr<ParentalControl> parental;
    std::shared_ptr<EpgRepository> guide;
    std::unique_ptr<EpgGuidePage> page;
};

} // namespace

TEST_F(EpgGuideProvider, StoredReadsLeaveOutExcludedCategoriesBeforeTheLimit) {
    // If the limit were applied before the exclusion, the first 100 names would all be locked "A"
    // channels and nothing would be left. Excluding first gives B 000 to B 099 out of the 120
    // allowed.
    const QList<ChannelData> first = runTask(database->live().getFirstChannels(std::nullopt, 100, {"adult"}));
    ASSERT_EQ(first.size(), 100);
    EXPECT_EQ(first.first().name, "B 000");
    EXPECT_EQ(first.last().name, "B 099");
    // The exclusion wins even when the excluded category is the one asked for.
    EXPECT_EQ(runTask(database->live().getFirstChannels(QString("adult"), 100, {"adult"})).size(), 0);
    EXPECT_EQ(runTask(database->live().getFirstChannels(std::nullopt, 100, {})).first().name, "A 000");
    EXPECT_EQ(runTask(database->live().getFirstChannels(QString("news"), 5, {})).size(), 5);
    // The 120 news channels give their category once.
    EXPECT_EQ(runTask(database->live().getChannelCategoryIds({"adult"})), QStringList{"news"});
    QStringList all = runTask(database->live().getChannelCategoryIds({}));
    all.sort();
    EXPECT_EQ(all, (QStringList{"adult", "news"}));
}

TEST_F(EpgGuideProvider, LockedGuideFillsAHundredAllowedRowsSixRequestsAtATime) {
    lock();
    // Each answer waits a second on the test's clock, so the requests in flight can be counted.
    server.http().route("GET", "/player_api.php", [this](const RecordedRequest& request) {
        // Other actions are answered at once: open() does not move the clock, so a held catalogue
        // answer would keep it waiting.
        if (request.query.queryItemValue("action") != "get_short_epg")
            return TestResponse::json(server.fixture("xtream/" + request.query.queryItemValue("action") + ".json"));
        return TestResponse::json(server.fixture("xtream/get_short_epg.json")).after(1s);
    });
    open();
    ASSERT_EQ(page->rows()->rowCount(), 100);
    const QStringList rows = rowIds();
    EXPECT_TRUE(std::all_of(rows.cbegin(), rows.cend(), [](const QString& id) { return id.startsWith('n'); }));
    // Each round releases six answers and lets six more requests out. 100 is 16 * 6 + 4, so 17
    // rounds are enough; the bound of 40 ends the loop if progress stops.
    for (int round = 1; round <= 40 && page->programmes().size() < 100; ++round) {
        ASSERT_TRUE(spinUntil([&] { return guideRequests() == std::min(100, 6 * round); }));
        // Gives a seventh request the chance to show up before the count is checked.
        drainEvents();
        EXPECT_LE(guideRequests(), 6 * round) << "never more than six at once";
        const int answered = int(page->programmes().size());
        clock->advance(1s);
        ASSERT_TRUE(spinUntil([&] { return int(page->programmes().size()) >= std::min(100, answered + 6); }));
    }
    EXPECT_EQ(page->programmes().size(), 100);
    EXPECT_EQ(guideRequests(), 100) << "no channel asked twice";
    for (const auto& row : page->rows()->rows()) EXPECT_EQ(row.blocks.size(), 1) << row.channelId.toStdString();
}

TEST_F(EpgGuideProvider, NothingIsSentOnceTheGuideHasClosed) {
    server.http().route("GET", "/player_api.php", [this](const RecordedRequest& request) {
        if (request.query.queryItemValue("action") != "get_short_epg")
            return TestResponse::json(server.fixture("xtream/" + request.query.queryItemValue("action") + ".json"));
        return TestResponse::json(server.fixture("xtream/get_short_epg.json")).after(1s);
    });
    open();
    ASSERT_TRUE(spinUntil([&] { return guideRequests() == 6; }));
    page.reset();
    // The six held answers fall due here, which would free places for the 94 channels still queued
    // if the page were alive.
    clock->advance(2s);
    drainEvents(20);
    EXPECT_EQ(guideRequests(), 6);
}
