/*
 * Runs the film, series and actor controllers as a page would, with in-memory repositories and
 * TMDB functions supplied by the test. setDependencies() hands over the bloc and the callbacks,
 * and draining the event loop lets the load finish; the TMDB answer arrives on its own path and
 * may come later or not at all. Navigation goes to a callback that stores location and arguments
 * in a list, so the tests can read what the player or actor page would receive. Model testers
 * watch the list models while their contents change.
 */
#include "features/actors/presentation/actor_controller.h"
#include "features/series/domain/get_series_detail_use_case.h"
#include "features/series/domain/series_repository.h"
#include "features/series/presentation/series_detail_bloc.h"
#include "features/series/presentation/series_detail_controller.h"
#include "features/vod/domain/get_vod_detail_use_case.h"
#include "features/vod/domain/vod_repository.h"
#include "features/vod/presentation/vod_detail_bloc.h"
#include "features/vod/presentation/vod_detail_controller.h"

#include "detail_test_support.h"

#include "support/fake_clock.h"
#include "support/run_task.h"
#include "shared/load_status.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// The id is one more than the number in the name, so "Nom 0" has id 1 and a mix-up of the two, or
// of row and id, shows in the checks.
TmdbContentInfo infoWithCast(int members, double average) {
    TmdbContentInfo info;
    info.voteAverage = average;
    info.voteCount = 321;
    for (int i = 0; i < members; ++i) {
        TmdbCastMember member;
        member.id = i + 1;
        member.name = QString("Nom %1").arg(i);
        info.cast.append(member);
    }
    return info;
}

// Reads through the model's roles, as a view does, and gives entries such as "Nom 0#1".
QStringList namesOf(const CastListModel& cast) {
    QStringList out;
    for (int i = 0; i < cast.rowCount(); ++i) {
        const QModelIndex at = cast.index(i);
        out << at.data(CastListModel::NameRole).toString() + "#" + at.data(CastListModel::PersonIdRole).toString();
    }
    return out;
}

} // namespace

TEST(DetailControllersTest, MovieShowsTmdbAndFollowsThePlayRule) {
    auto repository = OneMovie::stoppedAt85Percent("Film <b>gras</b>");
    // The answer is held back so that the page can be checked without it: the film's own detail is
    // enough for Success.
    auto tmdb = std::make_shared<Pending<std::optional<TmdbContentInfo>>>();
    // Declared before the controller because the callback holds a reference to it; locals are
    // destroyed in reverse order, so the list outlives its user.
    QList<Pushed> pushed;
    VodDetailController controller;
    // Fatal mode aborts the run as soon as the model breaks the item model contract, for instance
    // with rows that do not match its signals.
    QAbstractItemModelTester castTester(controller.cast(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    controller.setVodId("vod1");
    controller.setDependencies(
        {std::make_shared<VodDetailBloc>(std::make_shared<GetVodDetailUseCase>(repository)),
         [tmdb](QString) -> QCoro::Task<std::optional<TmdbContentInfo>> { co_return co_await tmdb->future; },
         [&pushed](const QString& location, const QVariant& extra) {
             pushed.append({location, extra});
         }});
    drain();
    ASSERT_EQ(controller.status(), LoadStatus::Success);
    // Markup in a name comes through unchanged; the controller neither strips nor escapes it.
    EXPECT_EQ(controller.item().name, "Film <b>gras</b>");
    EXPECT_EQ(controller.item().duration, "1h 40min");
    EXPECT_TRUE(controller.tmdbScore().isEmpty());
    // No TMDB data yet (or never, without a token): no TMDB credit either.
    EXPECT_FALSE(controller.showsTmdbCredit());

    // Sixteen members are one more than the list keeps, so it ends at "Nom 14" with id 15. The
    // average 7.46 is shown with one decimal, as 7.5.
    tmdb->answer(infoWithCast(16, 7.46));
    drain();
    EXPECT_TRUE(controller.showsTmdbCredit());
    EXPECT_EQ(controller.tmdbScore(), "7.5/10");
    EXPECT_EQ(controller.tmdbVotes(), "(321 votes TMDB)");
    const QStringList cast = namesOf(*controller.cast());
    ASSERT_EQ(cast.size(), 15);
    EXPECT_EQ(cast.first(), "Nom 0#1");
    EXPECT_EQ(cast.last(), "Nom 14#15");

    int asked = 0;
    QObject::connect(&controller, &VodDetailController::askRestart, [&asked] { ++asked; });
    // The film lasts 1h 40min, that is 6000 s, and was left at 5100 s, which is 85 %. At that
    // point play() opens nothing and asks instead. No reader for the stored point was given here,
    // so the decision comes at once, without a drain.
    controller.play();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(pushed.isEmpty());
    // The two answers to the question: resume() passes the stored point on, restart() passes no
    // position at all rather than 0.
    controller.resume();
    controller.restart();
    ASSERT_EQ(pushed.size(), 2);
    EXPECT_EQ(pushed[0].location, "/player");
    EXPECT_EQ(PlayerArgs::fromVariant(pushed[0].extra)->startPosition, 5100);
    EXPECT_FALSE(PlayerArgs::fromVariant(pushed[1].extra)->startPosition.has_value());

    controller.openActor(42, "Jean Dupont & fils");
    // The name is percent-encoded as a query value; a bare "&" would end it after "Jean Dupont ".
    EXPECT_EQ(pushed.last().location, "/actor/42?name=Jean%20Dupont%20%26%20fils");
}

TEST(DetailControllersTest, PlayReadsTheResumePointAfresh) {
    // The page loaded the movie unwatched; the player has stored a point since.
    auto repository = OneMovie::stoppedAt85Percent("Film");
    // Overrides the 85 % point, so the loaded film looks unwatched and a later position can only
    // come from the reader below.
    repository->movie.lastPosition = 0;
    // Stands for what the player has saved. The reader captures it by reference, so a case changes
    // the answer by assigning to it.
    std::optional<qint64> stored;
    QList<Pushed> pushed;
    VodDetailController controller;
    controller.setVodId("vod1");
    controller.setDependencies({std::make_shared<VodDetailBloc>(std::make_shared<GetVodDetailUseCase>(repository)),
                                {},
                                [&pushed](const QString& location, const QVariant& extra) {
                                    pushed.append({location, extra});
                                },
                                [&stored](QString id) -> QCoro::Task<std::optional<qint64>> {
                                    EXPECT_EQ(id, "vod1");
                                    co_return stored;
                                }});
    drain();
    ASSERT_EQ(controller.status(), LoadStatus::Success);
    int asked = 0;
    QObject::connect(&controller, &VodDetailController::askRestart, [&asked] { ++asked; });

    struct Case {
        std::optional<qint64> stored;
        // Empty means that the player is opened without a position; not used when the page asks
        // first.
        std::optional<int> start; // pushed at once with this point
        bool asks;
    };
    // The order matters: the second case expects 1800 only because the first one has just read it.
    // Moved to the front, it would find the 0 the page was loaded with.
    const std::vector<Case> cases{
        {1800, 1800, false},         // back from the player at 30 min: "Regarder" resumes there
        {std::nullopt, 1800, false}, // an unreadable row keeps what the page knew last
        {5100, std::nullopt, true},  // past 85 %: the page asks first
        {0, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.value_or(-1));
        stored = c.stored;
        pushed.clear();
        asked = 0;
        controller.play();
        // With a reader, play() first awaits the stored point, so the question or the push may
        // come only once the event loop has run.
        drain();
        EXPECT_EQ(asked, c.asks ? 1 : 0);
        if (c.asks) {
            EXPECT_TRUE(pushed.isEmpty());
            controller.resume();
            ASSERT_EQ(pushed.size(), 1);
            // resume() has to use the 5100 just read, not the 1800 known from the cases before.
            EXPECT_EQ(PlayerArgs::fromVariant(pushed[0].extra)->startPosition, int(*c.stored));
        } else {
            ASSERT_EQ(pushed.size(), 1);
            EXPECT_EQ(PlayerArgs::fromVariant(pushed[0].extra)->startPosition, c.start);
        }
    }
}

TEST(DetailControllersTest, LateAnswersAreDroppedWhenThePageHasGone) {
    auto movies = std::make_shared<OneMovie>();
    movies->movie.id = "vod1";
    // Both pending answers are declared outside the inner block, so they outlive the controllers
    // and can be given after these are destroyed.
    auto tmdb = std::make_shared<Pending<std::optional<TmdbContentInfo>>>();
    auto person = std::make_shared<Pending<std::optional<TmdbPersonDetails>>>();
    {
        VodDetailController movie;
        movie.setDependencies(
            {std::make_shared<VodDetailBloc>(std::make_shared<GetVodDetailUseCase>(movies)),
             [tmdb](QString) -> QCoro::Task<std::optional<TmdbContentInfo>> { co_return co_await tmdb->future; },
             {}});
        ActorController actor;
        actor.setDependencies(
            {[person](qint64) -> QCoro::Task<std::optional<TmdbPersonDetails>> { co_return co_await person->future; },
             std::make_shared<FakeClock>()});
        drain();
        // Shows that the request is really under way when the controller goes; otherwise the late
        // answer below would test nothing.
        EXPECT_EQ(actor.status(), LoadStatus::Loading);
    }
    // Resumes the two suspended requests, whose controllers no longer exist.
    tmdb->answer(infoWithCast(2, 8));
    person->answer(TmdbPersonDetails{});
    drain(); // nothing left to touch: the sanitizers would report it
}

TEST(DetailControllersTest, SeriesOpensAnEpisodeWithItsSeason) {
    auto repository = std::make_shared<OneSeries>();
    repository->series.id = "ser1";
    repository->series.name = "Serie";
    // Seasons are given out of order, and with a 10, to show that they are sorted as numbers: 1,
    // 2, 10. Sorted as text, 10 would come before 2.
    repository->fill({10, 2, 1}, 4);
    QList<Pushed> pushed;
    QStringList marked;
    SeriesDetailController controller;
    QAbstractItemModelTester castTester(controller.cast(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester seasonTester(controller.seasons(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester episodeTester(controller.episodes(),
                                           QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Counts real replacements of the season list. The first load gives one; setting the same
    // numbers again returns false.
    QSignalSpy replaced(&controller, &SeriesDetailController::seasonsReplaced);
    controller.setDependencies(
        {std::make_shared<SeriesDetailBloc>(std::make_shared<GetSeriesDetailUseCase>(repository)),
         [](QString) -> QCoro::Task<std::optional<TmdbContentInfo>> { co_return infoWithCast(3, 0); },
         [&marked](const QString& id) { marked.append(id); },
         [&pushed](const QString& location, const QVariant& extra) {
             pushed.append({location, extra});
         }});
    drain();
    ASSERT_EQ(controller.status(), LoadStatus::Success);
    EXPECT_EQ(controller.seasons()->seasons(), (QList<qint64>{1, 2, 10}));
    EXPECT_EQ(controller.seasons()->index(2).data(SeasonListModel::SeasonRole).toLongLong(), 10);
    EXPECT_EQ(replaced.size(), 1);
    EXPECT_FALSE(controller.seasons()->setSeasons({1, 2, 10})) << "the same numbers keep the tabs";
    EXPECT_EQ(controller.tabCount(), 3);
    EXPECT_EQ(controller.initialSeasonIndex(), 0);
    // A score of 0 hides the line but keeps the cast, and the credit for it.
    EXPECT_TRUE(controller.tmdbScore().isEmpty());
    // The TMDB answer has an average of 0, which means no score line, but its cast still counts as
    // TMDB data and so needs the credit.
    EXPECT_EQ(namesOf(*controller.cast()), (QStringList{"Nom 0#1", "Nom 1#2", "Nom 2#3"}));
    EXPECT_TRUE(controller.showsTmdbCredit());
    EXPECT_EQ(controller.episodes()->count(), 0) << "no season shown yet";
    // Takes the season's number, not the index of its tab: 10 below is the third tab.
    controller.setShownSeason(2);
    ASSERT_EQ(controller.episodes()->count(), 4);
    // Rows count from 0, so row 2 is the third episode, with id "2-3" and label "3. T3".
    const QModelIndex third = controller.episodes()->index(2);
    EXPECT_EQ(third.data(EpisodeListModel::EpisodeIdRole).toString(), "2-3");
    EXPECT_EQ(third.data(EpisodeListModel::LabelRole).toString(), "3. T3");
    EXPECT_EQ(third.data(EpisodeListModel::MinutesRole).toString(), "44min");
    controller.setShownSeason(10);
    EXPECT_EQ(controller.episodes()->index(0).data(EpisodeListModel::EpisodeIdRole).toString(), "10-1");

    // The first argument is the season's number, the second the episode's index within it. Season
    // 10 is on show at this point, yet "2-3" is opened: the arguments decide, not the tab.
    controller.openEpisode(2, 2);
    // Opening an episode also reports the series id through the marking callback, once.
    EXPECT_EQ(marked, QStringList{"ser1"});
    ASSERT_EQ(pushed.size(), 1);
    const auto args = PlayerArgs::fromVariant(pushed[0].extra);
    ASSERT_TRUE(args.has_value());
    // The title joins the names of series and episode. The player gets the four episodes of the
    // season along with the index of the chosen one.
    EXPECT_EQ(args->title, "Serie - T3");
    EXPECT_EQ(args->episodeIndex, 2);
    EXPECT_EQ(args->episodes.size(), 4u);
    EXPECT_EQ(args->episodeId, QString("2-3"));

    // A series without episodes keeps one tab and opens nothing.
    repository->seasons.clear();
    // The repository is changed in place and retry() loads again, so the same controller goes from
    // three seasons to none and has to empty both models.
    repository->series.id = "ser2";
    controller.retry();
    drain();
    EXPECT_EQ(controller.seasons()->count(), 0);
    EXPECT_EQ(controller.episodes()->count(), 0);
    EXPECT_EQ(replaced.size(), 2);
    // The tab count never falls to 0 here, though the season model is empty.
    EXPECT_EQ(controller.tabCount(), 1);
    controller.openEpisode(1, 0);
    // Still the one push from before: with no such season, openEpisode() does nothing.
    EXPECT_EQ(pushed.size(), 1);
}

// A series with specials opens on season 1; without a TMDB answer (no token) nothing credits TMDB.
TEST(DetailControllersTest, SeriesWithSpecialsOpensOnSeasonOneWithoutTmdbCredit) {
    auto repository = std::make_shared<OneSeries>();
    repository->series.id = "ser2";
    repository->series.name = "Serie";
    // Season 0 holds the specials and sorts first, so season 1 is at index 1, and that is the
    // index the page has to open on.
    repository->fill({0, 2, 1}, 2);
    SeriesDetailController controller;
    controller.setDependencies(
        {std::make_shared<SeriesDetailBloc>(std::make_shared<GetSeriesDetailUseCase>(repository)),
         [](QString) -> QCoro::Task<std::optional<TmdbContentInfo>> { co_return std::nullopt; },
         {},
         {}});
    drain();
    ASSERT_EQ(controller.status(), LoadStatus::Success);
    EXPECT_EQ(controller.seasons()->seasons(), (QList<qint64>{0, 1, 2}));
    EXPECT_EQ(controller.initialSeasonIndex(), 1);
    // Compare with the score of 0 in the test before: there an answer existed and earned the
    // credit, here there is none.
    EXPECT_FALSE(controller.showsTmdbCredit());
    EXPECT_EQ(controller.cast()->count(), 0);
}

TEST(DetailControllersTest, ActorErrorThenRetry) {
    auto clock = std::make_shared<FakeClock>();
    // The clock stands one day before the birthday. The years alone differ by 66, but the age
    // shown must be 65.
    clock->setNow(QDateTime(QDate(2026, 5, 19), QTime(12, 0)));
    int calls = 0;
    ActorController actor;
    QAbstractItemModelTester tester(actor.credits(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    actor.setActorId(7);
    actor.setDependencies({[&calls](qint64 id) -> QCoro::Task<std::optional<TmdbPersonDetails>> {
                               // The first call finds nobody, which the controller reports as an
                               // error; the call made by retry() gets the person.
                               if (++calls == 1) co_return std::nullopt;
                               TmdbPerson person;
                               person.id = id;
                               person.name = "Personne";
                               person.birthday = "1960-05-20";
                               person.biography = QString(251, QLatin1Char('a'));
                               // Five names are given and only the first three are shown.
                               person.alsoKnownAs = {"A", "B", "C", "D", "E"};
                               // The credit has neither title nor date, so the checks below expect
                               // the substitute title "Inconnu" and an empty year.
                               TmdbPersonCredit credit;
                               credit.mediaType = "tv";
                               co_return TmdbPersonDetails{person, {credit}};
                           },
                           clock});
    drain();
    EXPECT_EQ(actor.status(), LoadStatus::Error);
    actor.retry();
    drain();
    ASSERT_EQ(actor.status(), LoadStatus::Success);
    const ActorPerson person = actor.person();
    EXPECT_EQ(person.birth, "20 mai 1960 (65 ans)");
    EXPECT_TRUE(person.longBiography);
    EXPECT_EQ(person.otherNames, "A, B, C");
    EXPECT_TRUE(person.death.isEmpty());
    ASSERT_EQ(actor.credits()->count(), 1);
    const QModelIndex credit = actor.credits()->index(0);
    EXPECT_EQ(credit.data(CreditListModel::TitleRole).toString(), "Inconnu");
    EXPECT_FALSE(credit.data(CreditListModel::IsMovieRole).toBool());
    EXPECT_TRUE(credit.data(CreditListModel::YearRole).toString().isEmpty());
    actor.retry(); // the grid is emptied, then filled again
    drain();
    // One row, not two: a second load replaces the credits and does not append to them.
    EXPECT_EQ(actor.credits()->count(), 1);
}
