/*
 * Drives the film and series detail blocs from a start event to their final state and checks the
 * states, the messages shown and the log. The first test loads through the fixture's repositories,
 * without a profile, then against the Xtream test server, then in demo mode. The second uses a
 * repository whose loads wait at a gate, so that the test decides which load finishes last.
 * Results arrive through the event loop, so the tests spin it until the awaited state appears, or
 * drain it when nothing should change.
 */
#include "vod_test_support.h"

#include "features/series/domain/get_series_detail_use_case.h"
#include "features/series/presentation/series_detail_bloc.h"
#include "features/vod/domain/get_vod_detail_use_case.h"
#include "features/vod/presentation/vod_detail_bloc.h"
#include "l10n/s.h"

#include "support/log_capture.h"

#include <QFuture>
#include <QPromise>

#include <QCoro/QCoroFuture>

namespace {

// A detail that waits until the test opens its gate.
struct Gate {
    // The future is taken once and kept, so a load can await it before or after open(); awaiting a
    // finished future goes straight on.
    Gate() {
        promise.start();
        future = promise.future();
    }
    void open() { promise.finish(); }
    QPromise<void> promise;
    QFuture<void> future;
};

// Only getVodDetail() matters here; the other operations return empty results at once. An id with
// an entry in gates waits for it, any other id is answered without waiting.
class GatedVodRepository final : public VodRepository {
public:
    QCoro::Task<QList<Category>> getCategories() override { co_return QList<Category>(); }
    QCoro::Task<QList<VodItem>> getVodItemsPaginated(std::optional<QString>, int, int, QSet<QString>) override {
        co_return QList<VodItem>();
    }
    QCoro::Task<> refreshVodItems(std::optional<QString>) override { co_return; }
    // The id is taken by value so that the coroutine frame owns it while the load is suspended.
    QCoro::Task<VodItem> getVodDetail(QString id) override {
        // value() gives null for an id without a gate and, unlike operator[], adds no entry. The
        // local shared_ptr keeps the gate alive across the suspension.
        const std::shared_ptr<Gate> gate = gates.value(id);
        if (gate) co_await gate->future;
        VodItem item;
        item.id = id;
        item.name = "Film " + id;
        co_return item;
    }
    QCoro::Task<QList<VodItem>> search(QString, QSet<QString>) override { co_return QList<VodItem>(); }
    QCoro::Task<> toggleFavorite(QString) override { co_return; }
    QCoro::Task<std::optional<qint64>> getLastPosition(QString) override { co_return std::nullopt; }
    QCoro::Task<> clearLastPositions() override { co_return; }

    QHash<QString, std::shared_ptr<Gate>> gates;
};

// Lets the opened gates' loads finish.
void drain() {
    // A fixed number of passes, because the callers check that nothing changes and so have no
    // state to wait for. Work queued by a resumed load gets its turn in the same loop.
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
}

} // namespace

TEST_F(VodDataTest, DetailControllersTurnALoadIntoAState) {
    auto vodBloc = std::make_unique<VodDetailBloc>(std::make_shared<GetVodDetailUseCase>(vod));
    auto seriesBloc = std::make_unique<SeriesDetailBloc>(std::make_shared<GetSeriesDetailUseCase>(series));
    EXPECT_EQ(vodBloc->state().toString(), "VodDetailState.initial()");
    EXPECT_EQ(seriesBloc->state().toString(), "SeriesDetailState.initial()");

    // No profile: loading, then the error.
    SignalRecorder vodStates(vodBloc.get(), &VodDetailBloc::stateChanged);
    vodBloc->add(VodDetailStarted{"1"});
    ASSERT_TRUE(spinUntil([&] { return vodBloc->state().kind() == VodDetailState::Kind::error; }));
    // The wait sees only the final state; the count of two shows that loading was announced before
    // the error.
    EXPECT_EQ(vodStates.count(), 2);

    // The screen says the kind of failure in the user's words; the exception's text goes to the log only.
    useXtream();
    // One row is one server answer with what both blocs make of it. A null detail skips that bloc
    // for the row.
    struct Case {
        const char* body;
        int status;
        QString shown;
        const char* vodDetail;
        const char* seriesDetail;
    };
    const Case cases[] = {
        {"[]", 200, S::of()->failureInvalidAnswer(), "ServerException[null]: Données VOD vides",
         "ServerException[null]: Données série vides"},
        // An Xtream server's answer for an id it does not know: no movie data, so the whole answer is read.
        {R"({"info":[],"movie_data":[]})", 200, S::of()->failureInvalidAnswer(),
         "\"name\": expected text, found nothing", nullptr},
        {R"({"info":{"name":"S"},"episodes":{"1":[{"id":"1","info":[0]}]}})", 200, S::of()->failureInvalidAnswer(),
         nullptr, "\"info\": expected an object, found a list"},
        {"{}", 500, S::of()->failureServer(), "500", "500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // Both blocs ask the same path, so one route serves the two loads of a row.
        server.http().route("GET", "/player_api.php", TestResponse::json(c.body, c.status));
        if (c.vodDetail) {
            // The capture lives only for this block, so the text found in it comes from this load
            // and not from an earlier row.
            LogCapture log;
            vodBloc->add(VodDetailStarted{"404"});
            // The bloc is still in error from the load before, so this wait relies on add()
            // leaving that state before it returns.
            ASSERT_TRUE(spinUntil([&] { return vodBloc->state().kind() == VodDetailState::Kind::error; }));
            EXPECT_EQ(vodBloc->state().message(), c.shown);
            EXPECT_TRUE(log.lines().join('\n').contains(c.vodDetail)) << log.lines().join('\n').toStdString();
        }
        if (c.seriesDetail) {
            LogCapture log;
            seriesBloc->add(SeriesDetailStarted{"404"});
            ASSERT_TRUE(spinUntil([&] { return seriesBloc->state().kind() == SeriesDetailState::Kind::error; }));
            EXPECT_EQ(seriesBloc->state().message(), c.shown);
            EXPECT_TRUE(log.lines().join('\n').contains(c.seriesDetail)) << log.lines().join('\n').toStdString();
        }
    }

    // A retry after the error: loading, then success; the detail's address stays out of the text form.
    answer(server.fixture("xtream/get_series_info.json"));
    // A new recorder starts at zero; the series bloc has already changed state several times in
    // the rows above.
    SignalRecorder recorded(seriesBloc.get(), &SeriesDetailBloc::stateChanged);
    seriesBloc->add(SeriesDetailStarted{"7001"});
    ASSERT_TRUE(spinUntil([&] { return seriesBloc->state().kind() == SeriesDetailState::Kind::success; }));
    EXPECT_EQ(recorded.count(), 2);
    const SeriesDetailState& shown = seriesBloc->state();
    EXPECT_EQ(shown.series()->name, "Les Voisins");
    ASSERT_EQ(shown.episodes().size(), 1);
    // The address has the account's credentials in its path, hence the check below that the
    // state's text form does not show them.
    EXPECT_EQ(shown.episodes()[0].episodes[1].streamUrl, server.baseUrl() + "/series/korva/s3cret/9002.mp4");
    EXPECT_TRUE(shown.toString().startsWith("SeriesDetailState.success(series: Series(id: 7001, name: Les Voisins"));
    EXPECT_FALSE(shown.toString().contains("s3cret"));

    useDemo();
    vodBloc->add(VodDetailStarted{"unknown"});
    ASSERT_TRUE(spinUntil([&] { return vodBloc->state().kind() == VodDetailState::Kind::success; }));
    // In demo mode an unknown id falls back to the first film instead of ending in an error.
    EXPECT_EQ(vodBloc->state().item()->id, "vod1");
}

TEST(DetailBloc, OnlyTheLatestStartShows) {
    auto repository = std::make_shared<GatedVodRepository>();
    // The gate has to be in the table before the event is added, because the load looks it up when
    // it starts.
    repository->gates.insert("slow", std::make_shared<Gate>());
    auto bloc = std::make_unique<VodDetailBloc>(std::make_shared<GetVodDetailUseCase>(repository));
    bloc->add(VodDetailStarted{"slow"});
    bloc->add(VodDetailStarted{"fast"});
    ASSERT_TRUE(spinUntil([&] { return bloc->state().kind() == VodDetailState::Kind::success; }));
    EXPECT_EQ(bloc->state().item()->id, "fast");
    // The older load now finishes last. Its result must be dropped, or "slow" would replace the
    // film already shown.
    repository->gates["slow"]->open();
    drain();
    EXPECT_EQ(bloc->state().item()->id, "fast");

    // A load that outlives its controller touches nothing.
    repository->gates.insert("late", std::make_shared<Gate>());
    bloc->add(VodDetailStarted{"late"});
    // Destroys the bloc while its load is suspended. The test holds the repository too, so the
    // gate can still be opened afterwards. No expectation follows: the test passes if resuming the
    // load does not crash.
    bloc.reset();
    repository->gates["late"]->open();
    drain();
}
