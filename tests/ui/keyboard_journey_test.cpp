#include "core/theme/theme_manager.h"
#include "features/sub_profiles/presentation/sub_profile_picker_controller.h"
#include "shared/widgets/pin_dialog.h"
#include "support/quick_whole_app.h"

#include <QElapsedTimer>
#include <QQmlEngineExtensionPlugin>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

using namespace std::chrono_literals;

namespace {

struct SelectKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// The name of what has the focus: its own, else its nearest named ancestor's.
QString focusName(QQuickWindow* window) {
    for (QQuickItem* item = window->activeFocusItem(); item; item = item->parentItem())
        if (!item->objectName().isEmpty()) return item->objectName();
    return {};
}

QQuickItem* findVisual(QQuickItem* item, const QString& name) {
    if (!item) return nullptr;
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems())
        if (auto* found = findVisual(child, name)) return found;
    return nullptr;
}

QCoro::Task<> askPin(QQuickWindow* window, std::optional<bool>* result, QStringList* seen) {
    *result = co_await PinDialog::show(
        window, nullptr,
        [seen](QString pin) -> QCoro::Task<bool> {
            seen->append(pin);
            co_return pin == "1234";
        },
        "Saisissez le code", "Code PIN");
}

// The whole application driven by key events on its window, as a keyboard or a remote would, with
// one of the select keys: Tab and the arrows move the focus, the key chosen activates what has it.
class KeyboardJourney : public ::testing::TestWithParam<SelectKey> {
protected:
    void SetUp() override {
        ASSERT_TRUE(app.start(WholeApp::Onboarding::notSeen));
        window = app.window;
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        router = app.router;
    }

    QQuickItem* page() { return app.page(); }
    // Lets the app run as its event loop would, deleting what was let go (pages left behind).
    void settle() {
        drainEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window, key, modifiers);
        settle();
    }
    void select() { press(GetParam().key, GetParam().modifiers); }
    void type(const char* text) {
        for (const char* c = text; *c; ++c) QTest::keyClick(window, *c);
        settle();
    }
    // Presses `key` until `name` has the focus; the names passed on the way are in `path`.
    bool focusReaches(const QString& name, Qt::Key key, int most = 40) {
        path.clear();
        for (int i = 0; i < most && focusName(window) != name; ++i) {
            press(key);
            path << focusName(window);
        }
        return focusName(window) == name;
    }

    WholeApp app;
    QStringList path;
    QQuickWindow* window = nullptr;
    AppRouter* router = nullptr;
};

TEST_P(KeyboardJourney, EveryStepByKeys) {
    // Onboarding: the key goes from page to page and, on the last, ends it.
    router->go("/onboarding");
    ASSERT_TRUE(spinUntil([&] { return page() && page()->objectName() == "onboardingScreen"; }));
    settle(); // the splash left behind goes
    auto* onboarding = page()->property("controller").value<QObject*>();
    for (int next = 1; next < 3; ++next) {
        select();
        ASSERT_TRUE(spinUntil([&] { return onboarding->property("currentPage").toInt() == next; }, 3s)) << next;
    }
    select();
    ASSERT_TRUE(spinUntil([&] { return router->current().pattern == "/login"; }, 3s));
    EXPECT_TRUE(serviceLocator().get<PreferencesStore>()->getBool("onboarding_seen").value_or(false));

    // Sign-in, opened from the keyboard: its first control has the focus; Tab goes through the page
    // in reading order down to the form, whose fields take text and whose button submits it.
    ASSERT_TRUE(spinUntil([&] { return focusName(window) == "demoButton"; }, 3s)) << focusName(window).toStdString();
    const QStringList readingOrder{"demoButton",     "guideSkip",         "guideM3u",    "loginTab0", "loginTab2",
                                   "guideHelpLink",  "xtreamName",        "presetA",     "xtreamUrl", "xtreamUser",
                                   "xtreamPassword", "passwordEyeButton", "xtreamSubmit"};
    QStringList visited{focusName(window)};
    while (visited.size() < 40 && visited.last() != "xtreamSubmit") {
        press(Qt::Key_Tab);
        if (focusName(window) == "xtreamUser") type("jean");
        if (focusName(window) == "xtreamPassword") type("secret");
        visited << focusName(window);
    }
    int at = -1;
    for (const QString& name : readingOrder) {
        const int found = visited.indexOf(name, at + 1);
        EXPECT_GT(found, at) << name.toStdString() << " in " << visited.join(", ").toStdString();
        at = std::max(at, found);
    }
    select();
    auto* form = page()->findChild<QQuickItem*>("xtreamForm");
    ASSERT_TRUE(form);
    auto* url = findVisual(form, "xtreamUrl");
    ASSERT_TRUE(spinUntil([&] { return !url->property("errorText").toString().isEmpty(); }, 3s))
        << "submitted: the empty address is refused";
    EXPECT_TRUE(findVisual(form, "xtreamUser")->property("errorText").toString().isEmpty());
    EXPECT_TRUE(findVisual(form, "xtreamPassword")->property("errorText").toString().isEmpty());

    // A dialog: Escape asks to quit with "Annuler" focused; the key cancels and the focus comes back.
    press(Qt::Key_Escape);
    auto* quit = page()->findChild<QObject*>("loginQuitDialog");
    ASSERT_TRUE(spinUntil([&] { return quit->property("opened").toBool(); }, 3s));
    ASSERT_TRUE(spinUntil([&] { return focusName(window) == "quitCancel"; }, 3s));
    select();
    ASSERT_TRUE(popupGone(quit, 3s));
    EXPECT_TRUE(spinUntil([&] { return focusName(window) == "xtreamSubmit"; }, 3s)) << focusName(window).toStdString();

    // Back to the top of the page with Shift+Tab, and the demo.
    ASSERT_TRUE(focusReaches("demoButton", Qt::Key_Backtab)) << path.join(", ").toStdString();
    select();
    ASSERT_TRUE(spinUntil([&] { return page() && page()->objectName() == "subProfilePickerScreen"; }, 10s))
        << router->current().location.toStdString();

    // The viewer picker: once loaded, its first tile has the focus; the arrows go to the add tile and
    // back; the key chooses the viewer.
    auto* picker = page()->property("controller").value<QObject*>();
    ASSERT_TRUE(spinUntil([&] {
        return picker->property("status").value<SubProfilePickerController::Status>() ==
               SubProfilePickerController::Loaded;
    }));
    const auto* tiles = qobject_cast<GadgetListModel*>(picker->property("profiles").value<QObject*>());
    ASSERT_TRUE(tiles && tiles->count() > 0);
    const QString tile = QStringLiteral("pickerTile_%1").arg(tiles->at<SubProfileTile>(0).subProfileId);
    ASSERT_TRUE(spinUntil([&] { return focusName(window) == tile; }, 3s)) << focusName(window).toStdString();
    press(Qt::Key_Right);
    EXPECT_EQ(focusName(window), "pickerAddTile");
    press(Qt::Key_Left);
    EXPECT_EQ(focusName(window), tile);
    select();
    ASSERT_TRUE(spinUntil([&] { return router->current().pattern == "/home"; }, 5s));

    // Home opens its "what's new" dialog over the page on the first visit; the key closes it.
    ASSERT_TRUE(spinUntil([&] { return focusName(window) == "changelogDone"; }, 5s)) << focusName(window).toStdString();
    select();
    ASSERT_TRUE(spinUntil([&] { return focusName(window) != "changelogDone"; }, 3s));

    // The shell: left from the page into the sidebar, down to sign-out; its dialog opens on "Annuler",
    // which the key presses; opened again, Escape closes it. The user stays signed in, the focus back on
    // sign-out.
    const auto inSidebar = [&] {
        for (QQuickItem* p = window->activeFocusItem(); p; p = p->parentItem())
            if (p->objectName() == "sidebar") return true;
        return false;
    };
    for (int i = 0; i < 10 && !inSidebar(); ++i) press(Qt::Key_Left);
    ASSERT_TRUE(inSidebar()) << focusName(window).toStdString();
    ASSERT_TRUE(focusReaches("logoutItem", Qt::Key_Down)) << path.join(", ").toStdString();
    // The sign-out dialog of the shell around the focused item.
    QObject* logout = nullptr;
    for (QQuickItem* p = window->activeFocusItem(); p && !logout; p = p->parentItem())
        if (p->property("layoutName").isValid()) logout = p->findChild<QObject*>("logoutDialog");
    ASSERT_TRUE(logout);
    select();
    ASSERT_TRUE(spinUntil([&] { return logout->property("opened").toBool(); }, 3s));
    ASSERT_TRUE(spinUntil([&] { return focusName(window) == "logoutCancel"; }, 3s)) << focusName(window).toStdString();
    select();
    ASSERT_TRUE(popupGone(logout, 3s));
    ASSERT_TRUE(spinUntil([&] { return focusName(window) == "logoutItem"; }, 3s)) << focusName(window).toStdString();
    select();
    ASSERT_TRUE(spinUntil([&] { return logout->property("opened").toBool(); }, 3s));
    press(Qt::Key_Escape);
    ASSERT_TRUE(popupGone(logout, 3s));
    EXPECT_EQ(router->current().pattern, "/home");
    EXPECT_TRUE(spinUntil([&] { return focusName(window) == "logoutItem"; }, 3s)) << focusName(window).toStdString();

    // The PIN pad: digits from the keyboard, then the pad's keys by arrows and the select key.
    std::optional<bool> accepted;
    QStringList pins;
    auto asking = askPin(window, &accepted, &pins);
    ASSERT_TRUE(spinUntil([&] { return focusName(window) == "pinKey1"; }, 3s)) << focusName(window).toStdString();
    press(Qt::Key_1);
    press(Qt::Key_2);
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    EXPECT_EQ(focusName(window), "pinKey3");
    select();
    press(Qt::Key_Down);
    press(Qt::Key_Left);
    press(Qt::Key_Left);
    EXPECT_EQ(focusName(window), "pinKey4");
    select();
    ASSERT_TRUE(spinUntil([&] { return accepted.has_value(); }, 3s));
    EXPECT_TRUE(*accepted);
    EXPECT_EQ(pins, QStringList{"1234"});
}

// Where the focus lands after moves from the keyboard on the signed-in pages.
class FocusLanding : public KeyboardJourney {
protected:
    void SetUp() override {
        ASSERT_TRUE(app.start());
        window = app.window;
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        router = app.router;
    }
    bool inside(const char* name) {
        for (QQuickItem* p = window->activeFocusItem(); p; p = p->parentItem())
            if (p->objectName() == QLatin1String(name)) return true;
        return false;
    }
    bool opens(const char* location, const char* name) {
        router->go(QString::fromLatin1(location));
        return spinUntil([&] { return app.shows(name); }, 20s);
    }
};

TEST_P(FocusLanding, ADetailPageOpensOnItsMainAction) {
    ASSERT_TRUE(app.openLiveAsDemo());
    settle();
    press(Qt::Key_Down); // the keyboard in use

    // A movie opened from the keyboard: the page's focus on its main action.
    ASSERT_TRUE(opens("/vod", "vodScreen"));
    const std::function<QQuickItem*(QQuickItem*)> firstPoster = [&](QQuickItem* item) -> QQuickItem* {
        if (item->objectName().startsWith("poster_") && item->isVisible())
            for (QQuickItem* card = item; card; card = card->parentItem())
                if (card->activeFocusOnTab()) return card;
        for (QQuickItem* child : item->childItems())
            if (QQuickItem* found = firstPoster(child)) return found;
        return nullptr;
    };
    ASSERT_TRUE(spinUntil([&] { return firstPoster(page()) != nullptr; }, 10s));
    firstPoster(page())->forceActiveFocus(Qt::TabFocusReason);
    settle();
    select();
    ASSERT_TRUE(spinUntil([&] { return app.shows("vodDetailScreen"); }, 10s));
    ASSERT_TRUE(spinUntil([&] { return focusName(window) == "vodPlay"; }, 10s)) << focusName(window).toStdString();

    // A series the same way: on its first episode, or its season while the episodes come.
    ASSERT_TRUE(opens("/series", "seriesScreen"));
    ASSERT_TRUE(spinUntil([&] { return firstPoster(page()) != nullptr; }, 10s));
    firstPoster(page())->forceActiveFocus(Qt::TabFocusReason);
    settle();
    select();
    ASSERT_TRUE(spinUntil([&] { return app.shows("seriesDetailScreen"); }, 10s));
    ASSERT_TRUE(spinUntil([&] { return focusName(window).startsWith("episode_") || inside("seasonTabs"); }, 10s))
        << focusName(window).toStdString();
}

// A parental PIN set from the keyboard hands the focus back to the switch, where the page stays.
TEST_P(FocusLanding, BackOnTheSwitchAfterThePin) {
    ASSERT_TRUE(app.openLiveAsDemo());
    ASSERT_TRUE(opens("/settings", "settingsScreen"));
    settle();
    press(Qt::Key_Down); // the keyboard in use
    auto* toggle = findVisual(page(), "parentalSwitch");
    ASSERT_TRUE(toggle);
    toggle->forceActiveFocus(Qt::TabFocusReason);
    settle();
    ASSERT_EQ(focusName(window), "parentalSwitch");
    press(Qt::Key_Space);
    for (int step = 0; step < 2; ++step) {
        ASSERT_TRUE(spinUntil([&] { return focusName(window).startsWith("pinKey"); }, 5s))
            << step << " " << focusName(window).toStdString();
        type("1357");
        ASSERT_TRUE(spinUntil([&] { return !focusName(window).startsWith("pinKey") || step == 0; }, 5s));
        settle();
    }
    ASSERT_TRUE(spinUntil([&] { return toggle->property("checked").toBool(); }, 5s)) << focusName(window).toStdString();
    ASSERT_TRUE(spinUntil([&] { return focusName(window) == "parentalSwitch"; }, 3s))
        << focusName(window).toStdString();
}

// Across from each entry of the side bar lies the page: the arrow toward it goes into the page, the one away from
// it goes nowhere, whatever the page draws level with the entry (a few channels at its top, a single search field)
// and on either side, as Arabic puts the bar on the right.
TEST_P(FocusLanding, FromTheSideBarAcrossIntoThePage) {
    ASSERT_TRUE(app.openLiveAsDemo());
    settle();
    press(Qt::Key_Down); // the keyboard in use
    const struct {
        const char* locale;
        Qt::Key toward, away;
    } sides[] = {{"fr", Qt::Key_Right, Qt::Key_Left}, {"ar", Qt::Key_Left, Qt::Key_Right}};
    const struct {
        const char* location;
        const char* page;
    } pages[] = {{"/live", "liveScreen"}, {"/search", "searchScreen"}};
    for (const auto& side : sides) {
        runTask(serviceLocator().get<ThemeManager>()->setLocale(QString::fromLatin1(side.locale)));
        for (const auto& shown : pages) {
            ASSERT_TRUE(opens(shown.location, shown.page)) << shown.location;
            settle();
            auto* list = findVisual(window->contentItem(), "sidebarMainItems");
            ASSERT_TRUE(list);
            QList<QQuickItem*> entries;
            for (QQuickItem* item : list->property("contentItem").value<QQuickItem*>()->childItems())
                if (item->inherits("QQuickItemDelegate")) entries << item;
            ASSERT_GT(entries.size(), 3);
            for (QQuickItem* entry : entries) {
                const std::string where = std::string(side.locale) + " " + shown.location + " " +
                                          entry->property("label").toString().toStdString();
                entry->forceActiveFocus(Qt::TabFocusReason);
                settle();
                press(side.toward);
                EXPECT_TRUE(inside(shown.page)) << where << ": " << focusName(window).toStdString();
                entry->forceActiveFocus(Qt::TabFocusReason);
                settle();
                press(side.away);
                EXPECT_EQ(window->activeFocusItem(), entry) << where << ": " << focusName(window).toStdString();
            }
        }
    }
}

// A chip clicked on a catalogue's row keeps the row showing with that chip in view, in either direction; from
// the content beneath, Up goes back to the row.
TEST_P(FocusLanding, AChosenChipStaysInViewAndUpReachesItsRow) {
    ASSERT_TRUE(app.openLiveAsDemo());
    settle();
    const struct {
        const char* location;
        const char* page;
    } pages[] = {{"/live", "liveScreen"}, {"/vod", "vodScreen"}, {"/series", "seriesScreen"}};
    for (const char* locale : {"fr", "ar"}) {
        runTask(serviceLocator().get<ThemeManager>()->setLocale(QString::fromLatin1(locale)));
        for (const auto& shown : pages) {
            const std::string where = std::string(locale) + " " + shown.location;
            ASSERT_TRUE(opens(shown.location, shown.page)) << where;
            QQuickItem* list = nullptr;
            ASSERT_TRUE(spinUntil(
                [&] {
                    list = findVisual(page(), "categoryChipList");
                    return list && list->isVisible() && list->property("count").toInt() > 1;
                },
                10s))
                << where;
            // The last chip, found again after the click: choosing a chip may rebuild the row.
            const auto lastChip = [&] {
                QQuickItem* chip = nullptr;
                QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, chip),
                                          Q_ARG(int, list->property("count").toInt() - 1));
                return chip;
            };
            const auto shownWidth = [&](QQuickItem* chip) {
                const QRectF row = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
                const QRectF drawn = chip->mapRectToScene(QRectF(0, 0, chip->width(), chip->height()));
                return row.intersected(drawn);
            };
            QQuickItem* chip = lastChip();
            ASSERT_TRUE(chip) << where;
            ASSERT_GT(shownWidth(chip).width(), chip->width() - 1) << where;
            QTest::mouseClick(window, Qt::LeftButton, {}, shownWidth(chip).center().toPoint());
            settle();
            QElapsedTimer scrolled;
            scrolled.start();
            spinUntil([&] { return scrolled.elapsed() > 400; });
            chip = lastChip();
            ASSERT_TRUE(chip) << where;
            EXPECT_TRUE(chip->property("isSelected").toBool()) << where;
            EXPECT_GT(shownWidth(chip).width(), chip->width() - 1) << where;
            press(Qt::Key_Down);
            ASSERT_TRUE(inside(shown.page) && !inside("categoryChipList"))
                << where << ": " << focusName(window).toStdString();
            press(Qt::Key_Up);
            EXPECT_TRUE(inside("categoryChipList")) << where << ": " << focusName(window).toStdString();
        }
    }
}

// Down from the search field goes to the first result beneath it, not to the side bar or rail a few pixels aside.
TEST_P(FocusLanding, DownFromTheSearchFieldToTheFirstResult) {
    ASSERT_TRUE(app.openLiveAsDemo());
    settle();
    for (const QSize size : {QSize(1280, 800), QSize(900, 650)}) {
        for (const char* locale : {"fr", "ar"}) {
            const std::string where = std::string(locale) + " " + std::to_string(size.width());
            window->resize(size);
            runTask(serviceLocator().get<ThemeManager>()->setLocale(QString::fromLatin1(locale)));
            ASSERT_TRUE(opens("/live", "liveScreen"));
            ASSERT_TRUE(opens("/search", "searchScreen"));
            ASSERT_TRUE(spinUntil([&] { return focusName(window) == "searchField"; }, 5s)) << where;
            type("France");
            ASSERT_TRUE(spinUntil([&] { return findVisual(page(), "result_1") != nullptr; }, 10s)) << where;
            settle();
            press(Qt::Key_Down);
            EXPECT_EQ(focusName(window).toStdString(), "result_1") << where;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Return, FocusLanding, ::testing::Values(SelectKey{"Return", Qt::Key_Return, Qt::NoModifier}),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(SelectKeys, KeyboardJourney,
                         ::testing::Values(SelectKey{"Return", Qt::Key_Return, Qt::NoModifier},
                                           SelectKey{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier},
                                           SelectKey{"Select", Qt::Key_Select, Qt::NoModifier}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
