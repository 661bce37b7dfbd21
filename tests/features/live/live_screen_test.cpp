/*
 * Drives the live screen's controller through its public calls and checks the layout, paging,
 * search, favourites, player arguments, load progress, scans and errors it reports. A test fills
 * the in-memory catalogue, calls started(), acts, then drains events so that queued work lands
 * before the checks. Catalogue and search delays run on the fake clock and pass only when a test
 * advances it, while scans are waited for with spinUntil. The category on show is b, read in pages
 * of 50, though a comes first in the catalogue.
 */
#include "core/errors/exceptions.h"
#include "core/errors/failures.h"
#include "core/state/player_args.h"
#include "features/live/presentation/channel_list_model.h"
#include "features/live/presentation/live_screen_controller.h"
#include "l10n/s.h"

#include "live_screen_support.h"
#include "support/test_http_server.h"
#include "shared/load_status.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

// GoogleTest finds this by argument-dependent lookup, so it has to stay in QString's own
// namespace, the global one; inside the unnamed namespace below it would not be found.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using namespace std::chrono_literals;

Channel channel(const QString& id, const QString& name, const QString& category, const QString& url = {}) {
    return liveChannel(id, name, category, url);
}

QList<Channel> many(const QString& category, int n) {
    QList<Channel> out;
    // Counting names from 1000 keeps them at four digits, so text order and catalogue order agree.
    // The ids are not padded: b10 sorts before b2 as text.
    for (int i = 0; i < n; ++i)
        out << channel(category + QString::number(i), QStringLiteral("Chaîne %1").arg(1000 + i), category);
    return out;
}

// The live screen's controller over a live controller on an in-memory catalogue.
class LiveScreenTest : public ::testing::Test, protected LiveControllerParts {
protected:
    void SetUp() override {
        attachParentalControl();
        repo->categories = {{"a", "FR Sport"}, {"b", "FR Info"}};
    }
    // The screen goes before the controller it was given, and the clock is settled last, when the
    // fixture no longer holds either of them.
    void TearDown() override {
        screen.reset();
        bloc.reset();
        settle();
    }

    // The screen is connected before LiveStarted is sent, so it sees the first load from its
    // beginning. A delay or an error set on the catalogue beforehand makes this return with the
    // screen still loading or in its error state.
    LiveScreenController& started() {
        bloc = makeBloc();
        screen = std::make_unique<LiveScreenController>();
        screen->setDependencies({bloc});
        bloc->add(LiveStarted{});
        drainEvents();
        return *screen;
    }
    QStringList shownIds() const {
        QStringList out;
        for (const Channel& c : screen->channels()->channels()) out << c.id;
        return out;
    }

    std::shared_ptr<LiveBloc> bloc;
    std::unique_ptr<LiveScreenController> screen;
};

TEST_F(LiveScreenTest, ColumnsCellsAndEndPlaceholderFollowTheWindowWidth) {
    repo->channels = many("b", 120);
    auto& s = started();
    ASSERT_EQ(s.status(), LoadStatus::Success);
    ASSERT_TRUE(s.hasMore());
    // The placeholder needs both a single column and further pages to read: 120 channels leave 70
    // unread after the first page, yet from two columns up it stays hidden.
    const struct {
        double width;
        int columns;
        double cell;
        bool placeholder;
    } rows[] = {{500, 1, 80, true}, {600, 2, 80, false}, {1000, 3, 64, false}, {1400, 4, 64, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.width);
        s.setWindowWidth(r.width);
        EXPECT_EQ(s.columns(), r.columns);
        EXPECT_EQ(s.cellHeight(), r.cell);
        EXPECT_EQ(s.showEndPlaceholder(), r.placeholder);
    }
    // With every page read the one-column list has no placeholder.
    repo->channels = many("b", 10);
    // Selecting the category again makes the controller read the replaced catalogue, whose 10
    // channels fit in one page.
    bloc->add(LiveCategorySelected{QStringLiteral("b")});
    drainEvents();
    s.setWindowWidth(500);
    EXPECT_FALSE(s.showEndPlaceholder());
}

TEST_F(LiveScreenTest, PagesArriveAsInsertsAndOneRowChangesForAStarOrAHealthResult) {
    TestHttpServer server;
    server.route("", "/ok", TestResponse::text("ok"));
    ASSERT_TRUE(server.listen());
    repo->channels = many("b", 120);
    // Row 60 lies on the second page, rows 50 to 99, so it can be toggled and scanned only after
    // the viewport call below has loaded that page.
    repo->channels[60].streamUrl = server.url("/ok").toString();
    auto& s = started();
    ChannelListModel* model = s.channels();
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changes(model, &QAbstractItemModel::dataChanged);

    s.setWindowWidth(1280);
    // The arguments are the view's height and its scroll offset. Here the offset is 388, so the
    // view ends at 988 of 1088 px, 100 px short of the end.
    s.viewport(600, 64 * 17 - 600 - 100); // within 200 px of the end of 17 rows
    drainEvents();
    ASSERT_EQ(model->count(), 100);
    ASSERT_EQ(inserts.size(), 1);
    EXPECT_EQ(inserts[0][1].toInt(), 50);
    EXPECT_EQ(inserts[0][2].toInt(), 99);

    s.toggleFavorite(60);
    drainEvents();
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0][0].toModelIndex().row(), 60);
    EXPECT_EQ(changes[0][1].toModelIndex().row(), 60);
    EXPECT_TRUE(model->data(model->index(60), ChannelListModel::FavoriteRole).toBool());

    // A scan of the whole list: the row whose address answers ends online; each result is its own row.
    changes.clear();
    s.startScan();
    // The scan makes real requests to the test server, so the test runs the event loop until it
    // ends instead of advancing the clock.
    ASSERT_TRUE(spinUntil([&] { return !s.isScanning(); }));
    EXPECT_EQ(model->data(model->index(60), ChannelListModel::HealthRole).toString(), "online");
    EXPECT_EQ(model->data(model->index(0), ChannelListModel::HealthRole).toString(), "offline");
    for (const auto& change : changes) EXPECT_EQ(change[0].toModelIndex().row(), change[1].toModelIndex().row());
    // The spies were attached after the first page was in, so a reset counted here would come from
    // paging, the star or the scan, and would cost the view its place.
    EXPECT_EQ(resets.size(), 0);
}

TEST_F(LiveScreenTest, FurtherPagesLoadNearTheEndOnlyOnceAtATime) {
    repo->channels = many("b", 200);
    repo->morePageDelay = 1s;
    auto& s = started();
    s.setWindowWidth(1280); // 3 columns of 64 px: 17 rows
    const double content = s.contentHeight();
    // 50 channels in 3 columns fill 16 rows and part of another, which counts as a full row: 17 *
    // 64 = 1088 px.
    ASSERT_EQ(content, 17 * 64);

    s.viewport(500, 0); // far from the end
    drainEvents();
    EXPECT_EQ(repo->count("page:b@50"), 0);

    // The offset is 389, so the view ends at 889, 199 px from the end and just inside the margin.
    // The next call reaches the very end while the first read is still held by the delay.
    s.viewport(500, content - 500 - 199);
    s.viewport(500, content - 500);
    drainEvents();
    EXPECT_EQ(repo->count("page:b@50"), 1) << "a second read while the first one runs";
    // Releases the held read; exactly one page of 50 joins the first.
    clock->advance(1s);
    drainEvents();
    EXPECT_EQ(s.channels()->count(), 100);
}

TEST_F(LiveScreenTest, AListShorterThanItsViewReadsOnWithoutScrolling) {
    // The window's height less the title bar, the chips and the divider.
    const struct { QSize window; } rows[] = {{{1920, 1080}}, {{2560, 1440}}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.window.width());
        repo->channels = many("b", 300);
        auto& s = started();
        s.setWindowWidth(r.window.width());
        s.viewport(r.window.height() - 56 - 45, 0);
        drainEvents();
        EXPECT_GE(s.channels()->count(), 51);
        EXPECT_TRUE(shownIds().contains("b50"));
        // It stops once the content passes the view's end by more than 200 px.
        EXPECT_GT(s.contentHeight(), r.window.height() - 56 - 45 + LiveScreenController::kLoadMoreMargin);
        // Rebuilds the fixture by hand so the next size starts with a new controller and screen.
        // The loop ends on SetUp, which leaves a state that GoogleTest's own TearDown can take
        // down.
        TearDown();
        SetUp();
    }
}

TEST_F(LiveScreenTest, ASearchResultShorterThanTheViewIsNotReplacedByTheNextPage) {
    repo->channels = many("b", 120);
    // The only channel name containing the search text, in another case, so the search has to
    // ignore case to find b3.
    repo->channels[3].name = "Sport Plus";
    auto& s = started();
    s.setWindowWidth(1920);
    s.search("sport");
    clock->advance(LiveBloc::kSearchDebounce);
    drainEvents();
    // One result in a 1000 px view leaves the end of the content in sight, which in a category
    // would load the next page. In a search it must not, or page b@50 would take the result's
    // place.
    s.viewport(1000, 0);
    drainEvents();
    EXPECT_EQ(shownIds(), QStringList({"b3"}));
    EXPECT_EQ(repo->count("page:b@50"), 0);

    // Leaving search mode brings back the category's first page.
    s.setSearching(true);
    s.closeSearch();
    clock->advance(LiveBloc::kSearchDebounce);
    drainEvents();
    EXPECT_FALSE(s.isSearching());
    EXPECT_EQ(s.searchText(), "");
    EXPECT_TRUE(shownIds().contains("b0"));
}

TEST_F(LiveScreenTest, PlayerArgumentsCarryTheCategoryNameOnlyWhenItIsKnown) {
    repo->channels = {channel("k1", "Known", "b"), channel("u1", "Orphan", "b")};
    auto& s = started();
    const QList<Channel> shown = s.channels()->channels();
    ASSERT_EQ(shown.size(), 2);

    // The category is changed on a copy, because a channel of an unlisted category would not be
    // among those shown for b.
    Channel orphan = shown[1];
    orphan.categoryId = "zzz";
    const PlayerArgs unknown = s.argsFor(orphan);
    EXPECT_EQ(unknown.categoryName, "");
    EXPECT_EQ(unknown.categoryId, "zzz");

    const auto known = PlayerArgs::fromVariant(s.playerArgs(0));
    ASSERT_TRUE(known);
    EXPECT_EQ(known->categoryName, "FR Info");
    EXPECT_EQ(known->title, "Known");
    EXPECT_TRUE(known->isLive);
    EXPECT_EQ(known->channelId, std::optional<QString>("k1"));
    EXPECT_EQ(known->streamUrl, shown[0].streamUrl);
}

TEST_F(LiveScreenTest, MultiScreenNeedsTwoChannelsAndOpensTheFirstTwo) {
    repo->channels = many("b", 1);
    auto& s = started();
    QSignalSpy notices(&s, &LiveScreenController::notice);
    // With fewer than two channels the call returns an invalid QVariant and emits the notice
    // itself, so the caller only has to check validity.
    EXPECT_FALSE(s.multiScreenArgs().isValid());
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0][0].toString(), S::of()->multiScreenMinChannels());
    EXPECT_EQ(notices[0][1].toString(), "error");

    repo->channels = many("b", 5);
    bloc->add(LiveCategorySelected{QStringLiteral("b")});
    drainEvents();
    const auto list = PlayerArgs::listFromVariant(s.multiScreenArgs());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2);
    EXPECT_EQ((*list)[0].channelId, std::optional<QString>("b0"));
    EXPECT_EQ((*list)[1].channelId, std::optional<QString>("b1"));
    // Unlike playerArgs, the multi-screen arguments leave the category name empty even though b is
    // a known category.
    EXPECT_EQ((*list)[1].categoryName, "");
    EXPECT_EQ(notices.size(), 1);
}

TEST_F(LiveScreenTest, TheOrganiserGetsOnlyTheFavouritesShown) {
    repo->channels = many("b", 4);
    auto& s = started();
    EXPECT_TRUE(s.favorites().isEmpty());
    s.toggleFavorite(1);
    s.toggleFavorite(3);
    drainEvents();
    QStringList ids;
    for (const Channel& c : s.favoriteChannels().value<QList<Channel>>()) ids << c.id;
    EXPECT_EQ(ids, QStringList({"b1", "b3"}));
}

TEST_F(LiveScreenTest, HoldingTellsTheFavouriteStateBeforeTheToggle) {
    repo->channels = many("b", 2);
    auto& s = started();
    QSignalSpy notices(&s, &LiveScreenController::notice);
    // The first hold finds the channel unstarred and says it was added. Draining between the holds
    // lets the star arrive, so the second finds it set and says it was removed.
    s.holdFavorite(0);
    drainEvents();
    s.holdFavorite(0);
    drainEvents();
    ASSERT_EQ(notices.size(), 2);
    EXPECT_EQ(notices[0][0].toString(), "Ajouté aux favoris");
    EXPECT_EQ(notices[1][0].toString(), "Retiré des favoris");
    EXPECT_EQ(notices[0][2].toInt(), 1000);
    EXPECT_EQ(repo->count("favorite:b0"), 2);
}

TEST_F(LiveScreenTest, AFirstLoadTellsItsBytesThenItsRowsAndNeverLooksEmpty) {
    repo->refreshDelay = 1s;
    repo->afterRefresh = many("b", 3);
    auto& s = started();
    ASSERT_TRUE(s.isFirstLoad());
    EXPECT_EQ(s.firstLoadDetail(), "");
    EXPECT_EQ(s.firstLoadFraction(), -1);

    constexpr qint64 kMiB = 1024 * 1024;
    // A total or stored count of -1 means not known yet, and a fraction of -1 means there is none
    // to show. 2000 bytes are about 0.002 Mo but read as 0,1, while their fraction is still 2000 /
    // 4000 = 0.5. Once a stored count exists it replaces the byte text and the fraction; 0 takes
    // the singular.
    const struct {
        qint64 received, total, stored;
        const char* detail;
        double fraction;
    } steps[] = {
        {kMiB / 2, -1, -1, "0,5 Mo reçus", -1},
        {3 * kMiB, 10 * kMiB, -1, "3,0 Mo reçus sur 10,0 Mo", 0.3},
        {2000, 4000, -1, "0,1 Mo reçus sur 0,1 Mo", 0.5},
        {10 * kMiB, 10 * kMiB, 0, "0 chaîne enregistrée", -1},
        {10 * kMiB, 10 * kMiB, 227607, "227607 chaînes enregistrées", -1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.detail);
        repo->progress->start();
        repo->progress->setReceived(step.received, step.total);
        if (step.stored >= 0) repo->progress->setStored(step.stored);
        EXPECT_EQ(s.firstLoadDetail(), QString::fromUtf8(step.detail));
        EXPECT_DOUBLE_EQ(s.firstLoadFraction(), step.fraction);
        EXPECT_TRUE(s.isFirstLoad());
    }

    // Ends the delayed refresh, after which the catalogue holds the three channels of afterRefresh
    // and the progress text is cleared.
    clock->advance(1s);
    drainEvents();
    EXPECT_FALSE(s.isFirstLoad());
    EXPECT_EQ(s.firstLoadDetail(), "");
    EXPECT_EQ(shownIds().size(), 3);
}

TEST_F(LiveScreenTest, TheScanBadgeStartsAtZeroPercentAndEndsOnTheGreenCountNeverAtOneHundred) {
    TestHttpServer server;
    server.route("", "/ok", TestResponse::text("ok"));
    ASSERT_TRUE(server.listen());
    // x and z answer from the test server while y keeps the default address, so the scan ends with
    // two online out of three.
    repo->channels = {channel("x", "X", "b", server.url("/ok").toString()), channel("y", "Y", "b"),
                      channel("z", "Z", "b", server.url("/ok").toString())};
    auto& s = started();
    EXPECT_EQ(s.scanBadge(), "");
    QStringList badges;
    QObject::connect(&s, &LiveScreenController::stateChanged, [&] { badges << s.scanBadge(); });
    s.startScan();
    ASSERT_TRUE(spinUntil([&] { return !s.isScanning(); }));
    ASSERT_FALSE(badges.isEmpty());
    EXPECT_EQ(badges.first(), "0%");
    // When the last channel is done the badge goes straight to the online count, here 2, without
    // showing a full percentage.
    EXPECT_FALSE(badges.contains("100%"));
    EXPECT_EQ(badges.last(), "2");
    EXPECT_EQ(s.healthyCount(), 2);

    // Percentages round to the nearest whole number, halves upward: 1 of 8 is 12.5 and gives 13%.
    // A total of 0 gives 0% instead of dividing by zero.
    const struct {
        int progress, total;
        const char* text;
    } percents[] = {{0, 0, "0%"}, {1, 3, "33%"}, {2, 3, "67%"}, {1, 8, "13%"}, {5, 2000000, "0%"}};
    for (const auto& p : percents) {
        SCOPED_TRACE(p.text);
        EXPECT_EQ(LiveScreenController::scanPercent(p.progress, p.total), p.text);
    }
}

} // namespace

// Over the error view the toolbar's ⟳ starts the screen again (before, it sent nothing at all); over a
// list whose refresh failed, the screen carries the failure's words for the strip above the list.
TEST_F(LiveScreenTest, RefreshOverTheErrorViewStartsAgainAndAFailedRefreshIsSaid) {
    repo->channels = many("b", 3); // the first category shown
    // Makes the page read fail, so the screen has no list to keep and ends in the error state.
    repo->pageError = std::make_exception_ptr(NetworkFailure(QStringLiteral("Pas de connexion")));
    started();
    ASSERT_EQ(screen->status(), LoadStatus::Error);
    EXPECT_EQ(screen->errorMessage(), S::of()->failureNetwork());

    repo->pageError = nullptr;
    // The call count shows that the refresh really reached the catalogue and did not merely clear
    // the error.
    const auto before = repo->calls.size();
    screen->refresh();
    drainEvents();
    EXPECT_GT(repo->calls.size(), before);
    ASSERT_EQ(screen->status(), LoadStatus::Success);
    EXPECT_EQ(shownIds().size(), 3);
    EXPECT_TRUE(screen->refreshError().isEmpty());

    // With a list already shown, a failed refresh keeps the Success status, the rows and the
    // categories; only refreshError changes, and it takes the localized server message.
    repo->refreshError = std::make_exception_ptr(ServerException(QStringLiteral("Erreur serveur (500)"), 500));
    screen->refresh();
    drainEvents();
    EXPECT_EQ(screen->status(), LoadStatus::Success);
    EXPECT_EQ(shownIds().size(), 3);
    EXPECT_EQ(screen->categories().size(), 2);
    EXPECT_EQ(screen->refreshError(), S::of()->failureServer());
}
