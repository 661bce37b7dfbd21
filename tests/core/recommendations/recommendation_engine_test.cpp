/*
 * Runs RecommendationEngine on the fixture's database and checks the titled rows it returns. Tests
 * store movies, series, channels or watch statistics, call generateRecommendations, mostly through
 * generate(), and compare row titles and item ids. Excluded and preferred categories are arguments
 * of each call, while favourites, playback positions and watched channels come from stored data.
 * Where an order is checked, it rests on distinct ratings, highest first.
 */
#include "../gamification/game_fixture.h"
#include "core/database/catalogue_queries.h"
#include "core/database/live_queries.h"

#include "core/recommendations/recommendation_engine.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The parts of a movie row that the tests vary. An absent rating keeps a movie out of the rated
// rows, a position above 0 makes it count as in progress, and an empty name is stored as "Film "
// plus the id.
struct Movie {
    QString id;
    std::optional<double> rating;
    QString category;
    bool favorite = false;
    qint64 position = 0;
    QString name = {};
};

VodItemsCompanion movieRow(const Movie& m) {
    return VodItemsCompanion{.id = m.id,
                             .name = m.name.isEmpty() ? "Film " + m.id : m.name,
                             .streamUrl = "http://h/movie/{cred}/{cred}/" + m.id + ".mkv",
                             .categoryId = m.category,
                             .containerExtension = "mkv",
                             .rating = m.rating,
                             .isFavorite = m.favorite,
                             .lastPosition = m.position};
}

SeriesItemsCompanion seriesRow(const QString& id, std::optional<double> rating, const QString& category,
                               bool favorite = false) {
    return SeriesItemsCompanion{
        .id = id, .name = "Série " + id, .categoryId = category, .rating = rating, .isFavorite = favorite};
}

// Keeps the list's order, so comparing the result checks ranking as well as membership. Tests of
// rows in random order turn it into a set first.
template <class List>
QStringList ids(const List& items) {
    QStringList out;
    for (const auto& item : items) out << item.id;
    return out;
}

QStringList titles(const QList<RecommendationSection>& sections) {
    QStringList out;
    for (const auto& s : sections) out << s.title;
    return out;
}

// A copy, so a look-up in a temporary result stays valid.
std::optional<RecommendationSection> find(const QList<RecommendationSection>& sections, const QString& titleStart) {
    // One title ends in a movie's name, so rows are looked up by the start of the title. No value
    // means the row was left out.
    for (const auto& s : sections)
        if (s.title.startsWith(titleStart)) return s;
    return std::nullopt;
}

// An engine whose continue-watching read fails, as a database read can.
class FailingContinueWatching : public RecommendationEngine {
public:
    using RecommendationEngine::RecommendationEngine;
    // Borrowed, not owned. It must be set before generateRecommendations runs, because
    // continueWatching() hands it to the stream.
    AppDatabase* database = nullptr;

protected:
    // The throw sits in the query callback, not in this method's own body, so the error comes from
    // running the query.
    QueryStream<QList<VodItemData>> continueWatching() const override {
        return QueryStream<QList<VodItemData>>(database, {}, [](DatabaseConnection&) -> QList<VodItemData> {
            throw std::runtime_error("disk I/O error");
        });
    }
};

} // namespace

class RecommendationEngineTest : public GameTest {
protected:
    // The base goes first, because the engine is built from the db and stats it provides.
    void SetUp() override {
        GameTest::SetUp();
        engine = std::make_shared<RecommendationEngine>(db, stats);
    }
    // The reverse order: the engine is released while the fixture's db and stats are still there.
    void TearDown() override {
        engine.reset();
        GameTest::TearDown();
    }

    // An upsert, so a movie whose id is already stored replaces the earlier one. The test on long
    // names relies on this for "ref".
    void addMovies(const QList<Movie>& movies) {
        QList<VodItemsCompanion> rows;
        for (const auto& m : movies) rows << movieRow(m);
        runTask(db->catalogue().upsertVodItems(rows));
    }
    // `count` rated movies "<prefix>1".. in one category, the first rated highest.
    void addRatedMovies(const QString& prefix, int count, const QString& category, double top = 9.0) {
        // Each step lowers the rating by 0.01: with a top of 9.0, movie 1 gets 8.99 and movie 14
        // gets 8.86. Groups whose tops lie 1.0 apart do not mix while they stay below 100 movies.
        QList<Movie> movies;
        for (int i = 1; i <= count; ++i) movies << Movie{prefix + QString::number(i), top - i * 0.01, category};
        addMovies(movies);
    }
    void addSeries(const QList<SeriesItemsCompanion>& rows) { runTask(db->catalogue().upsertSeriesItems(rows)); }
    // Minutes watched per channel key, and the names the statistics know for some of them.
    void watched(const QJsonObject& minutes, const QJsonObject& names = {}) {
        // Writes the JSON maps straight to the tracker's keys, so no session has to be recorded.
        // Both are replaced on each call; leaving out the names clears those of the call before.
        prefs->setString(StatsTracker::kChannelsWatched, QJsonDocument(minutes).toJson(QJsonDocument::Compact));
        prefs->setString(StatsTracker::kChannelNames, QJsonDocument(names).toJson(QJsonDocument::Compact));
    }
    QList<RecommendationSection> generate(QSet<QString> excluded = {}, QStringList preferred = {}) {
        return runTask(engine->generateRecommendations(std::move(excluded), std::move(preferred)));
    }

    std::shared_ptr<RecommendationEngine> engine;
};

// A preferred category is given, yet a row without items is left out instead of being returned
// empty.
TEST_F(RecommendationEngineTest, AnEmptyCatalogueGivesNoRowAtAll) { EXPECT_TRUE(generate({}, {"1"}).isEmpty()); }

TEST_F(RecommendationEngineTest, SectionsComeInTheirFixedOrderWithTheirEmojis) {
    // Each movie has its part. fav makes action a favourite category; seen has a position but no
    // rating, so it names the second row without competing in the rated ones; d1 and d2 lie in
    // categories with neither favourite nor progress, which leaves them for the discoveries.
    addMovies({{"fav", 5.0, "action", true},
               {"seen", std::nullopt, "action", false, 600, "Le film vu"},
               {"a1", 9.0, "action"},
               {"d1", 8.0, "drame"},
               {"d2", 7.0, "doc"}});
    addSeries({seriesRow("s1", 8.0, "action"), seriesRow("s2", 7.0, "drame")});

    const auto sections = generate({}, {"drame"});
    EXPECT_EQ(titles(sections),
              QStringList({"Pour toi", "Parce que vous avez vu \"Le film vu\"", "Top dans vos catégories",
                           "Séries recommandées", "Les mieux notés", "À découvrir"}));
    QStringList emojis;
    for (const auto& s : sections) emojis << s.emoji;
    EXPECT_EQ(emojis, QStringList({"✨", "🎬", "⭐", "📺", "🏆", "🔮"}));

    // drame is the only preferred category, so a1 stays out although it is rated higher than d1.
    EXPECT_EQ(ids(sections[0].movies), QStringList({"d1"}));
    EXPECT_EQ(ids(sections[0].series), QStringList({"s2"}));
    // seen lies in action, so the row draws on action and puts a1 (9.0) before fav (5.0). A
    // favourite may appear here and among the best rated.
    EXPECT_EQ(ids(sections[1].movies), QStringList({"a1", "fav"}));
    // A favourite is never recommended back.
    EXPECT_EQ(ids(sections[2].movies), QStringList({"a1"}));
    // action is known through fav and seen, so s1 qualifies, while s2 in drame does not.
    EXPECT_EQ(ids(sections[3].series), QStringList({"s1"}));
    EXPECT_EQ(ids(sections[4].movies), QStringList({"a1", "d1", "d2", "fav"}));
    // Compared as a set, since the order is not fixed. d1 appears although drame is preferred: a
    // preference alone does not make a category known.
    const QStringList discovered = ids(sections[5].movies);
    EXPECT_EQ(QSet<QString>(discovered.cbegin(), discovered.cend()), QSet<QString>({"d1", "d2"}));
    // Rows carry the stored fields as catalogue values.
    EXPECT_EQ(sections[4].movies.first().streamUrl, "http://h/movie/{cred}/{cred}/a1.mkv");
    EXPECT_EQ(sections[4].movies.first().rating, 9.0);
    EXPECT_EQ(sections[4].movies.first().containerExtension, "mkv");
    EXPECT_TRUE(sections[4].movies.last().isFavorite);
    EXPECT_TRUE(sections[0].isNotEmpty());
    EXPECT_TRUE((RecommendationSection{"t", "e", {}, {}}).isEmpty());
}

TEST_F(RecommendationEngineTest, ForYouNeedsAPreferredCategoryThatIsNotExcluded) {
    // Fourteen movies and ten series exceed the row's limits of 12 and 8, so the sizes checked
    // below show the cut.
    addRatedMovies("m", 14, "drame");
    addSeries({seriesRow("s1", 8.0, "drame")});
    // These nine share the rating 7.0, so only s1 with 8.0 has a certain place, and only the first
    // series is checked by id.
    for (int i = 2; i <= 10; ++i) addSeries({seriesRow("s" + QString::number(i), 7.0, "drame")});

    EXPECT_FALSE(find(generate({}, {}), "Pour toi"));
    // Exclusion wins over preference: drame is in both, which leaves no preferred category.
    EXPECT_FALSE(find(generate({"drame"}, {"drame"}), "Pour toi"));

    const auto sections = generate({"policier"}, {"policier", "drame"});
    const auto forYou = find(sections, "Pour toi");
    ASSERT_TRUE(forYou);
    EXPECT_EQ(forYou->movies.size(), 12);
    EXPECT_EQ(forYou->movies.first().id, "m1");
    EXPECT_EQ(forYou->series.size(), 8);
    EXPECT_EQ(forYou->series.first().id, "s1");
}

TEST_F(RecommendationEngineTest, BecauseYouWatchedNamesTheMovieFurthestAlongAndCutsLongNames) {
    struct Case {
        const char* label;
        QString name;
        QString shown;
    };
    // "Les Aventures de Rabbi Ja" is exactly 25 characters, followed by three dots. An emoji of
    // this kind takes two UTF-16 units in a QString, so a cut after 25 units would keep 12 of them
    // and split the 13th.
    const QList<Case> cases{
        {"25 characters kept", "Vingt-cinq caractères pil", "Vingt-cinq caractères pil"},
        {"30 characters cut", "Les Aventures de Rabbi Jacob !", "Les Aventures de Rabbi Ja..."},
        {"emoji counted as one", "🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬", "🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬..."},
    };
    // "later" is in progress too, at position 100, so the engine has to choose. "ref" at 5000 is
    // further along and gives the title.
    addMovies({{"other", 8.0, "action"}, {"later", std::nullopt, "action", false, 100, "Vu plus tard"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The same id each round, so only the name changes and the catalogue stays at three
        // movies.
        addMovies({{"ref", 6.0, "action", false, 5000, c.name}});
        const auto section = find(generate(), "Parce que vous avez vu");
        ASSERT_TRUE(section);
        EXPECT_EQ(section->title, "Parce que vous avez vu \"" + c.shown + "\"");
        // The movies in progress themselves are not recommended.
        EXPECT_EQ(ids(section->movies), QStringList({"other"}));
    }
}

TEST_F(RecommendationEngineTest, BecauseYouWatchedIsLeftOutWithoutAnotherRatedMovieInThoseCategories) {
    // seen points to action, where only an unrated movie is left, and elsewhere is rated but lies
    // in another category. So the row has no candidate even though a movie is in progress.
    addMovies({{"seen", 9.0, "action", false, 600}, {"elsewhere", 8.0, "drame"}, {"unrated", std::nullopt, "action"}});
    const auto sections = generate();
    EXPECT_FALSE(find(sections, "Parce que vous avez vu"));
    EXPECT_TRUE(find(sections, "Les mieux notés"));
}

TEST_F(RecommendationEngineTest, AFailingContinueWatchingReadLeavesOnlyThatRowOut) {
    addMovies({{"seen", 9.0, "action", false, 600}, {"other", 8.0, "action"}});
    auto failing = std::make_shared<FailingContinueWatching>(db, stats);
    failing->database = db.get();
    const auto sections = runTask(failing->generateRecommendations({}, {}));
    EXPECT_FALSE(find(sections, "Parce que vous avez vu"));
    EXPECT_TRUE(find(sections, "Les mieux notés"));
    // The control: the fixture's own engine does give the row for the same data, so its absence
    // above comes from the failed read.
    ASSERT_TRUE(find(generate(), "Parce que vous avez vu"));
}

TEST_F(RecommendationEngineTest, ExcludedCategoriesAreDroppedAfterTheLimitWithoutReplacement) {
    // 15 best rated of which 5 are excluded, and 5 more below them that must not fill the gap.
    QList<Movie> movies;
    // Ratings fall from 9.9 in steps of 0.1. m3, m6, m9, m12 and m15 are in adulte, so the first
    // fifteen shrink to ten, and m16 to m20 stay out although there is room.
    for (int i = 1; i <= 20; ++i)
        movies << Movie{"m" + QString::number(i), 10.0 - i * 0.1, (i % 3 == 0 && i <= 15) ? "adulte" : "famille"};
    addMovies(movies);
    const auto top = find(generate({"adulte"}), "Les mieux notés");
    ASSERT_TRUE(top);
    EXPECT_EQ(ids(top->movies), QStringList({"m1", "m2", "m4", "m5", "m7", "m8", "m10", "m11", "m13", "m14"}));
}

TEST_F(RecommendationEngineTest, TopInFavoriteCategoriesNeedsFavouritesOrWatchedChannels) {
    addRatedMovies("m", 3, "12");
    runTask(db->live().upsertChannels(
        {ChannelsCompanion::insert("ch1", "Info 24", "http://h/live/{cred}/{cred}/1.ts", "12")}));
    // Channels and movies share category ids, here "12". A channel that is merely in the catalogue
    // adds no category.
    EXPECT_FALSE(find(generate(), "Top dans vos catégories"));

    // Statistics naming nothing in the catalogue add no category.
    watched({{"gone", 50}});
    EXPECT_FALSE(find(generate(), "Top dans vos catégories"));
}

TEST_F(RecommendationEngineTest, WatchedChannelsFoundByNameOrElseByIdLeadToTheirCategories) {
    addRatedMovies("news", 2, "12", 9.0);
    addRatedMovies("sport", 2, "13", 8.0);
    addRatedMovies("kids", 2, "14", 7.0);
    runTask(db->live().upsertChannels({
        ChannelsCompanion::insert("101", "Info 24", "http://h/live/{cred}/{cred}/101.ts", "12"),
        ChannelsCompanion::insert("sport-hd", "Sport HD", "http://h/live/{cred}/{cred}/sport.ts", "13"),
        // Its id is another channel's name: the name wins, this one is not taken by id.
        ChannelsCompanion::insert("Info 24", "Jeunesse", "http://h/live/{cred}/{cred}/j.ts", "14"),
    }));
    struct Case {
        const char* label;
        QJsonObject minutes;
        QJsonObject names;
        QStringList movies;
    };
    // In the first case the key 101 has the known name Info 24, which leads to category 12 and not
    // to 14. sport-hd has no known name, so the key itself is looked up as an id and leads to 13.
    // With both, movies are ranked by rating, so news (from 8.99) comes before sport (from 7.99).
    const QList<Case> cases{
        {"by name", {{"101", 40}}, {{"101", "Info 24"}}, {"news1", "news2"}},
        {"by id only", {{"sport-hd", 40}}, {}, {"sport1", "sport2"}},
        {"both", {{"101", 40}, {"sport-hd", 30}}, {{"101", "Info 24"}}, {"news1", "news2", "sport1", "sport2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        watched(c.minutes, c.names);
        const auto section = find(generate(), "Top dans vos catégories");
        ASSERT_TRUE(section);
        EXPECT_EQ(ids(section->movies), c.movies);
        EXPECT_TRUE(section->series.isEmpty());
    }
}

TEST_F(RecommendationEngineTest, FavouritesAreNeverRecommendedBack) {
    // At 9.9 the favourites would lead their rows if they were let in, yet they are what makes
    // action a favourite category.
    addMovies({{"fav", 9.9, "action", true}, {"a1", 8.0, "action"}});
    addSeries({seriesRow("sfav", 9.9, "action", true), seriesRow("s1", 8.0, "action")});
    const auto sections = generate();
    ASSERT_TRUE(find(sections, "Top dans vos catégories"));
    EXPECT_EQ(ids(find(sections, "Top dans vos catégories")->movies), QStringList({"a1"}));
    ASSERT_TRUE(find(sections, "Séries recommandées"));
    EXPECT_EQ(ids(find(sections, "Séries recommandées")->series), QStringList({"s1"}));
}

TEST_F(RecommendationEngineTest, WithoutFavouritesOrProgressTheSeriesRowIsThePopularOne) {
    QList<SeriesItemsCompanion> rows;
    // s1 is the best rated at 8.9 and alone in the excluded category. The limit takes s1 to s10,
    // so dropping s1 leaves nine, and s11 does not move up.
    for (int i = 1; i <= 14; ++i) rows << seriesRow("s" + QString::number(i), 9.0 - i * 0.1, i == 1 ? "adulte" : "tv");
    addSeries(rows);
    const auto sections = generate({"adulte"});
    const auto series = find(sections, "Séries populaires");
    ASSERT_TRUE(series);
    // The ten best, then the excluded one dropped.
    EXPECT_EQ(series->series.size(), 9);
    EXPECT_EQ(series->series.first().id, "s2");
    EXPECT_FALSE(find(sections, "Séries recommandées"));
}

TEST_F(RecommendationEngineTest, AnUnratedCatalogueLeavesOnlySeriesRows) {
    addMovies({{"fav", std::nullopt, "action", true},
               {"seen", std::nullopt, "action", false, 600},
               {"m", std::nullopt, "drame"}});
    addSeries({seriesRow("s1", 8.0, "action")});
    // s1 keeps both rows alive, being in a preferred category that is also the favourite's.
    // Without ratings no movie row appears, not even for the movie in progress.
    EXPECT_EQ(titles(generate({}, {"action", "drame"})), QStringList({"Pour toi", "Séries recommandées"}));
    // The row exists for its series alone, so a user of a section must expect either list to be
    // empty.
    EXPECT_TRUE(find(generate({}, {"action"}), "Pour toi")->movies.isEmpty());
}

TEST_F(RecommendationEngineTest, DiscoveriesComeFromUnknownCategoriesInAnyOrder) {
    // 7 eligible: the known categories (a favourite's, one in progress) and the excluded one are left out.
    addMovies({{"fav", 5.0, "known", true},
               {"seen", 5.0, "watching", false, 600},
               {"k", 9.5, "known"},
               {"w", 9.5, "watching"},
               {"x", 9.5, "excluded"}});
    addRatedMovies("d", 7, "nouveau");
    QSet<QString> expected;
    for (int i = 1; i <= 7; ++i) expected.insert("d" + QString::number(i));
    // Repeated because the order may differ from run to run, while the set must not.
    for (int run = 0; run < 3; ++run) {
        const auto section = find(generate({"excluded"}), "À découvrir");
        ASSERT_TRUE(section);
        const QStringList got = ids(section->movies);
        EXPECT_EQ(got.size(), 7);
        EXPECT_EQ(QSet<QString>(got.cbegin(), got.cend()), expected);
    }
}

TEST_F(RecommendationEngineTest, DiscoveriesShowTenOfTheTwelveBestEligible) {
    addRatedMovies("d", 20, "nouveau");
    QSet<QString> twelve;
    for (int i = 1; i <= 12; ++i) twelve.insert("d" + QString::number(i));
    const auto section = find(generate(), "À découvrir");
    ASSERT_TRUE(section);
    const QStringList got = ids(section->movies);
    EXPECT_EQ(got.size(), 10);
    // Which two of the twelve are missing is not fixed, so the check is that nothing from d13
    // onwards got in.
    EXPECT_TRUE(QSet<QString>(got.cbegin(), got.cend()).subtract(twelve).isEmpty());
}

TEST_F(RecommendationEngineTest, OverlappingCallsEachKeepTheirOwnExcludedSet) {
    addMovies({{"a", 9.0, "A"}, {"b", 8.0, "B"}});
    // Both tasks start on one engine before either is waited for. An excluded set kept in a member
    // could be overwritten by the second call. Both prefer A and B, so exclusion alone decides:
    // the first must keep b, the second a.
    auto first = startTask(engine->generateRecommendations({"A"}, {"A", "B"}));
    auto second = startTask(engine->generateRecommendations({"B"}, {"A", "B"}));
    ASSERT_TRUE(spinUntil([&] { return first->done && second->done; }));
    ASSERT_FALSE(first->error);
    ASSERT_FALSE(second->error);
    for (const auto& [outcome, kept] : {std::pair{first, QString("b")}, std::pair{second, QString("a")}}) {
        SCOPED_TRACE(kept.toStdString());
        // With no favourite, progress, watched channel or series stored, these three rows are the
        // ones that can appear.
        ASSERT_EQ(titles(*outcome->value), QStringList({"Pour toi", "Les mieux notés", "À découvrir"}));
        for (const auto& section : *outcome->value) EXPECT_EQ(ids(section.movies), QStringList({kept}));
    }
}
