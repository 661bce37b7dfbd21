#include "support/qml_harness.h"

#include "core/di/service_locator.h"
#include "core/state/playback_state.h"
#include "core/state/player_args.h"
#include "core/tmdb/tmdb_datasource.h"
#include "core/tmdb/tmdb_repository.h"
#include "features/actors/presentation/actor_controller.h"
#include "features/series/domain/get_series_detail_use_case.h"
#include "features/series/presentation/series_detail_bloc.h"
#include "features/series/presentation/series_detail_controller.h"
#include "features/vod/domain/get_vod_detail_use_case.h"
#include "features/vod/presentation/vod_detail_bloc.h"
#include "features/vod/presentation/vod_detail_controller.h"
#include "platform/clock.h"

#include "detail_test_support.h"

#include "support/fake_clock.h"
#include "support/fake_tmdb.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <QKeyEvent>
#include <QQmlEngineExtensionPlugin>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

void press(QQuickWindow* window, int key) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &up);
}

// A finger drag over the middle of a Flickable that moves its page by `dy` (positive: down, the finger up),
// 2 pixels at a time once past the drag threshold.
void dragBy(QQuickItem* flickable, int dy) {
    auto* window = flickable->window();
    QPointF p = flickable->mapToScene(QPointF(flickable->width() / 2, flickable->height() / 2));
    const QPointF step(0, dy > 0 ? -2 : 2);
    const double start = flickable->property("contentY").toDouble();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, p.toPoint());
    for (int i = 0; i < 50 && flickable->property("contentY").toDouble() == start; ++i)
        QTest::mouseMove(window, (p += step).toPoint(), 5);
    for (int moved = 2; moved < std::abs(dy); moved += 2) QTest::mouseMove(window, (p += step).toPoint(), 5);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, p.toPoint(), 5);
}

bool within(QQuickItem* item, QQuickItem* ancestor) {
    for (; item; item = item->parentItem())
        if (item == ancestor) return true;
    return false;
}

// The texts shown under `item`, in tree order.
QStringList shownTexts(QQuickItem* item) {
    QStringList out;
    if (!item || !item->isVisible()) return out;
    if (item->inherits("QQuickText")) out << item->property("text").toString();
    for (QQuickItem* child : item->childItems()) out << shownTexts(child);
    return out;
}

bool isShown(QQuickItem* item) { return item && item->isVisible(); }

// The pages over the harness's frame, with the controllers' services given by the test.
class DetailScreens : public ::testing::Test {
protected:
    void SetUp() override { serviceLocator().reset(); }
    void TearDown() override {
        scene.root.reset();
        scene.window.reset();
        drainEvents();
        serviceLocator().reset();
        DeploymentConfig::setCurrent(DeploymentConfig{});
    }

    QObject* snapAnimation(const char* name) {
        QObject* snap = scene.root->findChild<QObject*>(QString::fromLatin1(name));
        return snap ? snap->property("animation").value<QObject*>() : nullptr;
    }

    QmlScene scene;
    QList<Pushed> pushed;
};

} // namespace

// The stored position is past 85 %: the question comes first, and each answer plays once or not at all.
TEST_F(DetailScreens, TheResumeQuestionPlaysAtThePositionFromTheStartOrNotAtAll) {
    auto movies = OneMovie::stoppedAt85Percent("Film");
    auto* screen = scene.load("import Korvalune\nVodDetailScreen { vodId: \"vod1\" }", 900, 800);
    ASSERT_TRUE(screen) << scene.errors.toStdString();
    auto* controller = qobject_cast<VodDetailController*>(screen->property("controller").value<QObject*>());
    ASSERT_TRUE(controller);
    controller->setDependencies({std::make_shared<VodDetailBloc>(std::make_shared<GetVodDetailUseCase>(movies)),
                                 [](QString) -> QCoro::Task<std::optional<TmdbContentInfo>> { co_return std::nullopt; },
                                 [this](const QString& location, const QVariant& extra) {
                                     pushed.append({location, extra});
                                 }});
    ASSERT_TRUE(spinUntil([&] { return isShown(scene.find("vodDetailContent")); }));
    // The page opens on "Regarder", not on the rating thumbs before it.
    EXPECT_TRUE(scene.find("vodPlay")->hasActiveFocus());
    auto* content = scene.find("vodDetailContent");
    auto* dialog = content->property("resumeDialog").value<QObject*>();
    ASSERT_TRUE(dialog);
    const auto ask = [&] {
        click(scene.find("vodPlay"));
        return spinUntil([&] { return dialog->property("opened").toBool(); }, std::chrono::seconds(5));
    };
    const auto closed = [&] { return popupGone(dialog, std::chrono::seconds(5)); };

    ASSERT_TRUE(ask());
    EXPECT_TRUE(pushed.isEmpty()) << "nothing plays while the question is open";
    click(scene.find("vodResume"));
    ASSERT_TRUE(closed());
    ASSERT_EQ(pushed.size(), 1);
    EXPECT_EQ(pushed[0].location, "/player");
    auto args = PlayerArgs::fromVariant(pushed[0].extra);
    ASSERT_TRUE(args);
    EXPECT_EQ(args->startPosition, 5100);
    EXPECT_EQ(args->vodId, QString("vod1"));

    ASSERT_TRUE(ask());
    click(scene.find("vodRestart"));
    ASSERT_TRUE(closed());
    ASSERT_EQ(pushed.size(), 2);
    args = PlayerArgs::fromVariant(pushed[1].extra);
    ASSERT_TRUE(args);
    EXPECT_FALSE(args->startPosition.has_value());

    // Dismissed with Escape: the page stays as it was.
    ASSERT_TRUE(ask());
    press(scene.window.get(), Qt::Key_Escape);
    ASSERT_TRUE(closed());
    drainEvents();
    EXPECT_EQ(pushed.size(), 2);
    EXPECT_TRUE(isShown(content));

    // The page goes while the question is open: no answer reaches the player.
    ASSERT_TRUE(ask());
    scene.root.reset();
    drainEvents();
    EXPECT_EQ(pushed.size(), 2);
}

class SeriesScreen : public DetailScreens {
protected:
    QQuickItem* open(std::initializer_list<qint64> seasons, int episodes) {
        auto repository = std::make_shared<OneSeries>();
        repository->series.id = "ser1";
        repository->series.name = "Serie";
        repository->series.plot = QString("Une histoire. ").repeated(40);
        repository->fill(seasons, episodes);
        auto* screen = scene.load("import Korvalune\nSeriesDetailScreen { seriesId: \"ser1\" }", 900, 700);
        if (!screen) return nullptr;
        auto* controller = qobject_cast<SeriesDetailController*>(screen->property("controller").value<QObject*>());
        if (!controller) return nullptr;
        controller->setDependencies(
            {std::make_shared<SeriesDetailBloc>(std::make_shared<GetSeriesDetailUseCase>(repository)),
             [](QString) -> QCoro::Task<std::optional<TmdbContentInfo>> { co_return std::nullopt; },
             [](const QString&) {},
             [this](const QString& location, const QVariant& extra) {
                 pushed.append({location, extra});
             },
             playback});
        if (!spinUntil([&] { return isShown(scene.find("seriesDetailContent")); })) return nullptr;
        return scene.find("seriesDetailContent");
    }

    std::shared_ptr<PlaybackState> playback = std::make_shared<PlaybackState>();
};

// The player moved on by itself from the episode chosen to a later one: the focus comes back to the page on
// the episode last shown, not on the one first pressed.
TEST_F(SeriesScreen, FocusComesBackOnTheEpisodeLastShown) {
    auto* content = open({1}, 4);
    ASSERT_TRUE(content) << scene.errors.toStdString();
    auto* window = scene.window.get();
    auto* list = scene.find("episodeList");
    window->grabWindow(); // lays the rows out
    scene.find("episode_0")->forceActiveFocus(Qt::TabFocusReason);
    press(window, Qt::Key_Return);
    ASSERT_EQ(pushed.size(), 1);
    auto args = PlayerArgs::fromVariant(pushed[0].extra);
    ASSERT_TRUE(args);

    // The player over the page has the focus while it plays the first episode, then the third.
    auto* player = new QQuickItem(window->contentItem());
    player->forceActiveFocus();
    playback->startStream(*args);
    playback->startStream(args->episodes[2]);
    EXPECT_FALSE(window->activeFocusItem() && within(window->activeFocusItem(), list));

    list->forceActiveFocus(); // back on the page
    EXPECT_EQ(window->activeFocusItem(), scene.find("episode_2"));
    delete player;
}

// Up on a season's first episode goes to the season tabs; on any other row it stays among the episodes.
// The keyboard then opens the third episode of season 2 with that season as the play list.
TEST_F(SeriesScreen, UpOnTheFirstEpisodeLeavesTheListForTheTabs) {
    auto* content = open({10, 2, 1}, 4);
    ASSERT_TRUE(content) << scene.errors.toStdString();
    auto* window = scene.window.get();
    auto* tabs = scene.find("seasonTabs");
    auto* list = scene.find("episodeList");
    ASSERT_TRUE(tabs && list);
    window->grabWindow(); // lays the rows out

    scene.find("episode_1")->forceActiveFocus(Qt::TabFocusReason);
    press(window, Qt::Key_Up);
    ASSERT_TRUE(window->activeFocusItem());
    EXPECT_EQ(window->activeFocusItem(), scene.find("episode_0")) << "the default move, to the row above";
    press(window, Qt::Key_Up);
    EXPECT_TRUE(within(window->activeFocusItem(), tabs));
    EXPECT_FALSE(within(window->activeFocusItem(), list));

    // From the tabs: the next season, then down into its rows and Enter on the third.
    press(window, Qt::Key_Right);
    EXPECT_EQ(tabs->property("currentIndex").toInt(), 1);
    EXPECT_TRUE(within(window->activeFocusItem(), tabs));
    window->grabWindow();
    press(window, Qt::Key_Down);
    EXPECT_EQ(window->activeFocusItem(), scene.find("episode_0"));
    press(window, Qt::Key_Down);
    press(window, Qt::Key_Down);
    ASSERT_EQ(window->activeFocusItem(), scene.find("episode_2"));
    press(window, Qt::Key_Return);
    ASSERT_EQ(pushed.size(), 1);
    const auto args = PlayerArgs::fromVariant(pushed[0].extra);
    ASSERT_TRUE(args);
    EXPECT_EQ(args->title, "Serie - T3");
    EXPECT_EQ(args->episodeIndex, 2);
    EXPECT_EQ(args->episodeId, QString("2-3"));
    ASSERT_EQ(args->episodes.size(), 4u);
    EXPECT_EQ(args->episodes[0].episodeId, QString("2-1"));
}

// Moving up a little near the top brings the page back to it; farther down, or moving down, it stays.
// Far down, the season tabs stay pinned under the top bar.
TEST_F(SeriesScreen, ASmallUpwardScrollNearTheTopSnapsBackAndTheTabsStayPinned) {
    auto* content = open({1}, 40);
    ASSERT_TRUE(content) << scene.errors.toStdString();
    auto* flick = content->property("flickable").value<QQuickItem*>();
    QObject* animation = snapAnimation("seriesSnap");
    ASSERT_TRUE(flick && animation);
    const struct {
        double from;
        int dy;
        bool snaps;
    } cases[] = {
        {80, -20, true},   {99, -4, true}, {40, 20, false}, // downwards
        {300, -20, false},                                  // far from the top
        {130, -20, false},                                  // lands at 110: still out of reach
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        QMetaObject::invokeMethod(animation, "stop");
        flick->setProperty("contentY", c.from); // set by the program: no snap
        drainEvents();
        ASSERT_EQ(flick->property("contentY").toDouble(), c.from);
        // A slow machine may have run the whole animation already: whether it started is what counts.
        QSignalSpy started(animation, SIGNAL(started()));
        dragBy(flick, c.dy);
        EXPECT_EQ(started.count() > 0, c.snaps);
        if (c.snaps) {
            // The 300 ms animation is not waited for: it is run to its end.
            QMetaObject::invokeMethod(animation, "complete");
            drainEvents();
            EXPECT_EQ(flick->property("contentY").toDouble(), flick->property("originY").toDouble());
        } else {
            EXPECT_EQ(flick->property("contentY").toDouble(), c.from + c.dy) << "the page follows the finger";
        }
    }

    auto* tabRow = scene.find("seasonTabRow");
    ASSERT_TRUE(tabRow);
    const auto tabsTop = [&] {
        scene.window->grabWindow();
        return tabRow->mapToScene(QPointF(0, 0)).y();
    };
    EXPECT_GT(tabsTop(), 200) << "under the header at first";
    flick->setProperty("contentY", 2000);
    EXPECT_EQ(tabsTop(), 56);
}

// The person's page against the TMDB stand-in and the fake clock: a failed answer shows the error view
// with the name from the address; the retry loads the person and the credits.
TEST_F(DetailScreens, ThePersonPageFailsThenARetrySucceeds) {
    FakeTmdb tmdb;
    DeploymentConfig config = tmdb.config();
    config.tmdbImageHost = QUrl(tmdb.server.baseUrl()).authority(); // pictures stay on this machine
    DeploymentConfig::setCurrent(config);
    auto clock = std::make_shared<FakeClock>(QDateTime(QDate(2026, 12, 17), QTime(12, 0)));
    serviceLocator().registerSingleton<Clock>(std::static_pointer_cast<Clock>(clock));
    serviceLocator().registerSingleton<TmdbRepository>(
        std::make_shared<TmdbRepository>(std::make_shared<TmdbDatasource>(tmdb.client(), config)));
    tmdb.server.route("GET", "/3/person/287", TestResponse::json(R"({"status_code":11})", 500));

    auto* screen =
        scene.load("import Korvalune\nActorScreen { actorId: 287; actorName: \"Brad <b>Pitt</b>\" }", 900, 800);
    ASSERT_TRUE(screen) << scene.errors.toStdString();
    ASSERT_TRUE(spinUntil([&] { return isShown(scene.find("actorError")); }));
    EXPECT_FALSE(isShown(scene.find("actorContent")));
    EXPECT_TRUE(shownTexts(scene.find("actorError")).contains("Brad <b>Pitt</b>"));

    tmdb.serve("/3/person/287", "person.json");
    tmdb.serve("/3/person/287/combined_credits", "person-combined-credits.json");
    click(scene.find("actorRetry"));
    ASSERT_TRUE(spinUntil([&] { return isShown(scene.find("actorContent")); }));
    EXPECT_FALSE(isShown(scene.find("actorError")));
    EXPECT_EQ(tmdb.server.requestCount("/3/person/287"), 2);
    scene.window->grabWindow();

    const QStringList texts = shownTexts(scene.find("actorContent"));
    // Born 18 December 1963: 62 the day before the 63rd birthday.
    EXPECT_TRUE(texts.contains("18 dec. 1963 (62 ans)")) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts.contains("Shawnee, Oklahoma, USA"));
    EXPECT_EQ(scene.find("actorName")->property("text").toString(), "Brad Pitt");
    EXPECT_EQ(scene.find("actorOtherNames")->property("text").toString(), "Бред Питт, Бред Пітт, Buratto Pitto");
    EXPECT_TRUE(isShown(scene.find("actorShowMore")));
    EXPECT_TRUE(scene.find("actorFilmography")->property("text").toString().endsWith(" (2)"));
    EXPECT_FALSE(isShown(scene.find("actorNoCredit")));
}

// The resume question's dialog sits on the page from the start, closed: a page that narrows as it opens
// (a window made smaller while it loads) narrows the dialog before anything is laid out.
TEST_F(DetailScreens, TheMoviePageNarrowedAsItOpensSizesItsQuestionWithoutALoop) {
    const QtWarningCapture capture;
    auto* content = scene.load("import Korvalune\nVodDetailContent {}", 720, 800);
    ASSERT_TRUE(content) << scene.errors.toStdString();
    content->setWidth(300);
    drainEvents();
    EXPECT_TRUE(capture.warnings().isEmpty()) << capture.text();
}
