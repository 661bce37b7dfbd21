/*
 * Builds a home controller whose surroundings a test can steer: rows in a database, fake movie and
 * series catalogues, and recommendation requests that stay pending until the test ends them. A
 * test adds rows, calls makeBloc, then waits on the controller's current state or looks through
 * the recorded ones. The recommendation source points back at the fixture's gates, and the
 * services share one clock, one preferences store and one parental control, so the order in which
 * these are made and released matters.
 */
#pragma once

#include "core/catalogue/category.h"
#include "core/database/app_database.h"
#include "core/database/catalogue_queries.h"
#include "core/database/live_queries.h"
#include "core/database/profile_queries.h"
#include "core/parental/parental_control.h"
#include "core/recommendations/recommendation_section.h"
#include "core/sub_profile/sub_profile_service.h"
#include "features/home/data/home_repository_impl.h"
#include "features/home/presentation/home_bloc.h"
#include "features/series/domain/series_repository.h"
#include "features/vod/domain/vod_repository.h"
#include "platform/folders.h"
#include "platform/preferences_store.h"
#include "support/fake_clock.h"
#include "support/gallery_seeder.h"
#include "support/keeping_secure_store.h"
#include "support/run_task.h"

#include <QCoro/QCoroSignal>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Readable Qt values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// A movie or series catalogue whose categories the test sets, or whose category read fails.
template <class Repository, class Item>
class FakeCatalogue : public Repository {
public:
    QList<Category> categories;
    bool failCategories = false;
    // Counts failed reads too, because the increment comes before the throw.
    int categoryCalls = 0;

    QCoro::Task<QList<Category>> getCategories() override {
        ++categoryCalls;
        // The co_return below makes this a coroutine, so the exception is kept in the task and
        // reaches the caller at co_await, not at the call itself.
        if (failCategories) throw std::runtime_error("provider down");
        co_return categories;
    }
    QCoro::Task<QList<Item>> search(QString, QSet<QString>) override { co_return {}; }
    QCoro::Task<> toggleFavorite(QString) override { co_return; }
};

class FakeVodRepository : public FakeCatalogue<VodRepository, VodItem> {
public:
    QCoro::Task<QList<VodItem>> getVodItemsPaginated(std::optional<QString>, int, int, QSet<QString>) override {
        co_return {};
    }
    QCoro::Task<> refreshVodItems(std::optional<QString>) override { co_return; }
    // Succeeds with a default-made item whatever id is asked for, so a lookup of an unknown id
    // does not look like a failure.
    QCoro::Task<VodItem> getVodDetail(QString) override { co_return {}; }
    QCoro::Task<std::optional<qint64>> getLastPosition(QString) override { co_return std::nullopt; }
    QCoro::Task<> clearLastPositions() override { co_return; }
};

class FakeSeriesRepository : public FakeCatalogue<SeriesRepository, Series> {
public:
    QCoro::Task<QList<Series>> getSeriesPaginated(std::optional<QString>, int, int, QSet<QString>) override {
        co_return {};
    }
    QCoro::Task<> refreshSeries(std::optional<QString>) override { co_return; }
    QCoro::Task<std::pair<Series, EpisodeMap>> getSeriesDetail(QString) override { co_return {}; }
    QCoro::Task<> markWatched(QString) override { co_return; }
};

// Recommendation requests that end when the test says: each call waits for its own gate.
class RecommendationGates : public QObject {
    Q_OBJECT
public:
    struct Call {
        QSet<QString> excluded;
        QStringList preferred;
        QList<RecommendationSection> answer;
    };
    // In order of request; the position is the index that open() takes. Immediate calls are
    // recorded here as well, so they use up an index.
    std::vector<std::shared_ptr<Call>> calls;
    // Read when a call is made: switching it on later does not release calls that are already
    // waiting.
    bool immediate = false;
    QList<RecommendationSection> immediateAnswer;

    HomeBloc::RecommendationSource source() {
        // Captures the gates by pointer, so they must outlive whatever holds this function. The
        // lambda is not a coroutine itself; wait() takes what it needs as parameters, which live
        // in its own frame.
        return [this](QSet<QString> excluded, QStringList preferred) {
            auto call = std::make_shared<Call>(Call{std::move(excluded), std::move(preferred), {}});
            calls.push_back(call);
            return wait(this, calls.size() - 1, call, immediate ? std::optional(immediateAnswer) : std::nullopt);
        };
    }
    // Ends call `index` with those rows.
    void open(size_t index, QList<RecommendationSection> answer) {
        // The answer must be stored before the signal, since the signal is what wakes the
        // coroutine that reads it. An index with no call throws std::out_of_range.
        calls.at(index)->answer = std::move(answer);
        Q_EMIT opened(index);
    }

Q_SIGNALS:
    void opened(size_t index);

private:
    static QCoro::Task<QList<RecommendationSection>> wait(RecommendationGates* gates, size_t index,
                                                          std::shared_ptr<Call> call,
                                                          std::optional<QList<RecommendationSection>> now) {
        if (now) co_return *now;
        // One signal wakes all waiting calls, so each checks the index and waits again if it is
        // not its own. With calls 0 and 1 pending, open(1) ends call 1 and leaves call 0 waiting.
        while (true) {
            const auto opened = co_await qCoro(gates, &RecommendationGates::opened);
            if (opened == index) co_return call->answer;
        }
    }
};

// Fills in only the id and name of each movie: id "7" becomes "Film 7", the same name addMovie
// gives, so a row and a recommendation with the same id match.
inline RecommendationSection section(const QString& title, const QStringList& movieIds) {
    RecommendationSection s;
    s.title = title;
    s.emoji = QStringLiteral("✨");
    for (const auto& id : movieIds) {
        VodItem item;
        item.id = id;
        item.name = QStringLiteral("Film ") + id;
        s.movies << item;
    }
    return s;
}

// A home controller over a real database file, an in-memory preferences store and a fake clock.
class HomeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion leaves SetUp at once with db still null; the test body is then
        // skipped, but TearDown still runs.
        ASSERT_TRUE(dir.isValid());
        Folders::setRoot(dir.path());
        parental->setIterationsForNewPins(1000);
        db = std::make_shared<AppDatabase>(clock);
    }
    void TearDown() override {
        // Undoes the setup in reverse: the controller goes first, then events, then the database,
        // and the root folder is cleared last. These resets drop the fixture's own references, so
        // a test that keeps the pointer from makeBloc keeps the controller alive past this point.
        bloc.reset();
        drainEvents();
        db.reset();
        Folders::setRoot({});
    }

    std::shared_ptr<HomeBloc> makeBloc() {
        bloc = std::make_shared<HomeBloc>(std::make_shared<HomeRepositoryImpl>(db), prefs, gates.source(), subProfiles,
                                          vod, series, parental);
        // Connected after construction, so states emitted by the constructor are not recorded.
        // With the controller as context, the connection ends with it. A second makeBloc appends
        // to the same list without clearing it.
        QObject::connect(bloc.get(), &HomeBloc::stateChanged, bloc.get(), [this](const HomeState& s) { states << s; });
        return bloc;
    }
    bool waitFor(const std::function<bool(const HomeState&)>& test) {
        // Looks at the state of the moment, so a state that comes and goes between two checks can
        // be missed; use the recorded states for those. Without a controller the condition stays
        // false.
        return spinUntil([&] { return bloc && test(bloc->state()); }, std::chrono::seconds(10));
    }
    bool waitReady() {
        // Passes at once if the controller is already ready, so it does not prove that a later
        // reload has finished.
        return waitFor([](const HomeState& s) { return s.kind() == HomeState::Kind::ready; });
    }

    void addMovie(const QString& id, qint64 position, std::optional<double> rating = std::nullopt,
                  const QString& category = QStringLiteral("films")) {
        VodItemsCompanion row;
        row.id = id;
        row.name = QStringLiteral("Film ") + id;
        // The braces are stored as literal text. For id "7" the address ends in "7.mp4".
        row.streamUrl = QStringLiteral("http://127.0.0.1:9/movie/{cred}/{cred}/") + id + QStringLiteral(".mp4");
        row.categoryId = category;
        row.containerExtension = QStringLiteral("mp4");
        row.lastPosition = position;
        row.rating = rating;
        row.durationSecs = std::optional<qint64>(5400);
        row.plot = std::optional<QString>(QStringLiteral("Intrigue"));
        runTask(db->catalogue().upsertVodItems({row}));
    }
    void addChannel(const QString& id, const QString& name, std::optional<QDateTime> watched,
                    const QString& category = QStringLiteral("news")) {
        // Every channel gets the same address, so tell them apart by id or name.
        auto row =
            ChannelsCompanion::insert(id, name, QStringLiteral("http://127.0.0.1:9/live/{cred}/{cred}/1.ts"), category);
        row.lastWatched = watched;
        runTask(db->live().upsertChannels({row}));
    }
    void signInDemo() { seedDemoProfile(*db, *prefs); }
    // Keeps order and duplicates, so a comparison checks the sorting as well as the content.
    static QStringList ids(const QList<VodItem>& items) {
        QStringList out;
        for (const auto& i : items) out << i.id;
        return out;
    }
    static QStringList ids(const QList<Channel>& items) {
        QStringList out;
        for (const auto& i : items) out << i.id;
        return out;
    }

    // Declared first and therefore destroyed last, after the members that may still use files in
    // it.
    QTemporaryDir dir;
    // A fixed starting time keeps results independent of the day the tests run.
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(QDateTime(QDate(2026, 12, 15), QTime(20, 0)));
    std::shared_ptr<PreferencesStore> prefs = std::make_shared<PreferencesStore>();
    std::shared_ptr<KeepingSecureStore> secure = std::make_shared<KeepingSecureStore>();
    // Built from the three members above, so it must stay declared after them.
    std::shared_ptr<ParentalControl> parental = std::make_shared<ParentalControl>(secure, prefs, clock);
    // Null until SetUp, because the root folder has to be set first.
    std::shared_ptr<AppDatabase> db;
    std::shared_ptr<SubProfileService> subProfiles = std::make_shared<SubProfileService>(parental);
    std::shared_ptr<FakeVodRepository> vod = std::make_shared<FakeVodRepository>();
    std::shared_ptr<FakeSeriesRepository> series = std::make_shared<FakeSeriesRepository>();
    // Declared before the controller, which holds a function pointing here.
    RecommendationGates gates;
    std::shared_ptr<HomeBloc> bloc;
    QList<HomeState> states;
};
