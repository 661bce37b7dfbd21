#include "support/quick_whole_app.h"

#include <QQmlEngineExtensionPlugin>
#include <QTest>

#include <atomic>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

using namespace std::chrono_literals;

namespace {

// The passes of the window's scene graph (each advances its animations, and draws when something changed) and
// the frames it put on screen. The render thread counts the frames.
class FrameCounter {
public:
    explicit FrameCounter(QQuickWindow* window) {
        QObject::connect(
            window, &QQuickWindow::afterAnimating, window, [this] { ++passes_; }, Qt::DirectConnection);
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window, [this] { ++frames_; }, Qt::DirectConnection);
    }
    int passes() const { return passes_.load(); }
    int frames() const { return frames_.load(); }

private:
    std::atomic<int> passes_{0};
    std::atomic<int> frames_{0};
};

// The running timers and animations under the window, each by its nearest named ancestor: what keeps drawing.
std::string running(QQuickWindow* window) {
    QStringList found;
    for (QObject* object : window->findChildren<QObject*>()) {
        const QByteArray type = object->metaObject()->className();
        if (!type.contains("Timer") && !type.contains("Animation") && !type.contains("Animator")) continue;
        if (!object->property("running").toBool()) continue;
        QObject* named = object;
        while (named && named->objectName().isEmpty()) named = named->parent();
        found << QStringLiteral("%1 in %2").arg(type, named ? named->objectName() : QString());
    }
    return found.join(", ").toStdString();
}

// The whole application, signed in with the demo profile, left alone on a page: once the page has settled (a
// second without a pass, its pictures read or given up), nothing on it changes and the window draws nothing,
// but for the sidebar's clock once a minute. Anything animating at rest, shown or not, shows as tens of passes
// a second; a text field's cursor blinks at two a second, and only while the field shows with the focus.
class ScreensAtRest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app.start());
        window = app.window;
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        counter = std::make_unique<FrameCounter>(window);
        ASSERT_TRUE(app.openLiveAsDemo());
    }

    struct Rest {
        int passes;
        int frames;
    };
    // What the window does over two seconds once it has settled (at most 20 s).
    Rest atRest() {
        // The page left behind goes first: its going is drawn.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QElapsedTimer quiet;
        quiet.start();
        int seen = counter->passes();
        spinUntil(
            [&] {
                if (counter->passes() != seen) {
                    seen = counter->passes();
                    quiet.restart();
                }
                return quiet.elapsed() > 1000;
            },
            20s);
        const Rest before{counter->passes(), counter->frames()};
        QElapsedTimer span;
        span.start();
        spinUntil([&] { return span.elapsed() > 2000; });
        return {counter->passes() - before.passes, counter->frames() - before.frames};
    }
    // Drawing nothing over two seconds, a step of the sidebar's clock aside.
    testing::AssertionResult still() {
        const Rest rest = atRest();
        if (rest.passes <= 1 && rest.frames <= 1) return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << rest.passes << " passes and " << rest.frames << " frames in 2 s; focus on " << focused().toStdString()
               << "; running: " << running(window);
    }

    bool open(const char* location, const char* page) {
        app.router->go(QString::fromLatin1(location));
        return spinUntil([&] { return app.shows(page); }, 20s);
    }

    // The name of what has the focus: its own, else its nearest named ancestor's.
    QString focused() const {
        for (QQuickItem* item = window->activeFocusItem(); item; item = item->parentItem())
            if (!item->objectName().isEmpty()) return item->objectName();
        return {};
    }

    WholeApp app;
    QQuickWindow* window = nullptr;
    std::unique_ptr<FrameCounter> counter;
};

TEST_F(ScreensAtRest, EveryMainPageDrawsNothingOnceSettled) {
    struct Visit {
        const char* location;
        const char* page;
    };
    for (const Visit& visit :
         {Visit{"/home", "homeScreen"}, Visit{"/live", "liveScreen"}, Visit{"/vod", "vodScreen"},
          Visit{"/series", "seriesScreen"}, Visit{"/favorites", "favoritesScreen"}, Visit{"/search", "searchScreen"},
          Visit{"/settings", "settingsScreen"}, Visit{"/home", "homeScreen"}}) {
        SCOPED_TRACE(visit.location);
        ASSERT_TRUE(open(visit.location, visit.page));
        if (visit.page == std::string_view("searchScreen")) {
            // The search page gives its field the focus on arrival: its cursor blinks, and nothing else moves.
            ASSERT_TRUE(spinUntil([&] { return focused() == "searchField"; }, 5s)) << focused().toStdString();
            const Rest rest = atRest();
            EXPECT_LE(rest.passes, 6) << running(window);
            EXPECT_GE(rest.passes, 2) << "the cursor blinks";
        } else {
            EXPECT_TRUE(still());
        }
    }
}

// A page's search, left by its back arrow or by Escape once the focus has left the field, leaves the page as
// still as before it: the field emptied as the search closes no longer blinks its hidden cursor for good.
TEST_F(ScreensAtRest, APageLeftBySearchIsStillAgain) {
    struct Searched {
        const char* location;
        const char* page;
        const char* field;
        bool byArrow;
    };
    // The live list's search closes by its arrow only: there Escape leaves the page.
    for (const Searched& searched : {Searched{"/vod", "vodScreen", "catalogueSearchField", true},
                                     Searched{"/vod", "vodScreen", "catalogueSearchField", false},
                                     Searched{"/live", "liveScreen", "liveSearchField", true}}) {
        SCOPED_TRACE(std::string(searched.location) +
                     (searched.byArrow ? " left by the back arrow" : " left by Escape"));
        if (!app.shows(searched.page)) {
            ASSERT_TRUE(open(searched.location, searched.page));
            ASSERT_TRUE(
                spinUntil([&] { return app.find("searchButton") && app.find("searchButton")->isVisible(); }, 20s));
            EXPECT_TRUE(still()) << "before any search";
        }
        QObject* controller = app.page()->property("controller").value<QObject*>();
        ASSERT_TRUE(controller);

        QMetaObject::invokeMethod(app.find("searchButton"), "clicked");
        ASSERT_TRUE(spinUntil([&] { return focused() == searched.field; }, 5s)) << focused().toStdString();
        for (const char c : {'t', 'h', 'e'}) QTest::keyClick(window, c);
        EXPECT_LE(atRest().passes, 6) << "the focused field's cursor blinks, and nothing else moves; "
                                      << running(window);

        if (searched.byArrow) {
            QQuickItem* back = app.find("searchBack");
            ASSERT_TRUE(back);
            QTest::mouseClick(window, Qt::LeftButton, {}, back->mapToScene(back->boundingRect().center()).toPoint());
        } else {
            // A text field keeps Escape for itself.
            QTest::keyClick(window, Qt::Key_Tab);
            ASSERT_NE(focused(), searched.field);
            QTest::keyClick(window, Qt::Key_Escape);
        }
        ASSERT_TRUE(spinUntil([&] { return !controller->property("isSearching").toBool(); }, 5s));
        EXPECT_TRUE(still());
    }
}

} // namespace
