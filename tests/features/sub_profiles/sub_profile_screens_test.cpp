/*
 * Runs the viewer picker, editor, genre picker and family dashboard against a real database in a
 * temporary folder, through their QML screens or directly through their controllers. Tests prepare
 * and inspect rows through the inner repository, while the picker and editor go through a counting
 * wrapper around it; reads and switches can thus be blamed on the code under test. The clock is
 * moved by hand to give rows distinct times. Work finishes asynchronously, so a test acts, spins
 * until a visible state is reached, then checks. Pages sit on a stack: picker at depth 1, editor
 * at 2, genres at 3.
 */
#include "support/qml_harness.h"
#include "app/frame_qml.h"
#include "core/database/app_database.h"
#include "core/database/viewer_queries.h"
#include "core/di/service_locator.h"
#include "core/parental/parental_control.h"
#include "core/router/app_router.h"
#include "core/router/auth_state_source.h"
#include "core/sub_profile/genre_matcher.h"
#include "core/sub_profile/sub_profile_service.h"
#include "features/sub_profiles/data/family_activity_repository_impl.h"
#include "features/sub_profiles/data/sub_profile_local_datasource.h"
#include "features/sub_profiles/data/sub_profile_repository_impl.h"
#include "features/sub_profiles/presentation/genre_picker_controller.h"
#include "features/sub_profiles/presentation/sub_profile_bloc.h"
#include "features/sub_profiles/presentation/sub_profile_dashboard_controller.h"
#include "features/sub_profiles/presentation/sub_profile_editor_controller.h"
#include "features/sub_profiles/presentation/sub_profile_picker_controller.h"
#include "shared/layouts/back_navigation.h"
#include "l10n/s.h"
#include "support/fake_clock.h"
#include "support/keeping_secure_store.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQmlEngineExtensionPlugin>
#include <QAbstractItemModelTester>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

using namespace std::chrono_literals;

// gtest finds this by argument-dependent lookup, so it has to be in QString's own namespace, the
// global one, and not in the unnamed namespace below.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The real repository, counting the reads and switches that reach it.
class CountingRepository final : public SubProfileRepository {
public:
    // Counts go up when a method is called, not when its task is awaited, since the overrides are
    // plain functions that hand on the inner task. For the same reason failWrites throws straight
    // from the call.
    explicit CountingRepository(std::shared_ptr<SubProfileRepository> inner) : inner_(std::move(inner)) {}
    QCoro::Task<QList<SubProfile>> getSubProfiles(qint64 profileId) override {
        ++reads;
        return inner_->getSubProfiles(profileId);
    }
    QCoro::Task<SubProfile> createSubProfile(qint64 profileId, QString name, QString avatarId, bool isChild,
                                             std::optional<quint32> color, QStringList genres) override {
        if (failWrites) throw std::runtime_error("disque plein");
        return inner_->createSubProfile(profileId, name, avatarId, isChild, color, genres);
    }
    QCoro::Task<> updateSubProfile(SubProfile profile) override {
        if (failWrites) throw std::runtime_error("disque plein");
        return inner_->updateSubProfile(profile);
    }
    // Neither counted nor affected by failWrites, which covers creating and updating.
    QCoro::Task<> deleteSubProfile(qint64 id) override { return inner_->deleteSubProfile(id); }
    QCoro::Task<> switchSubProfile(qint64 profileId, qint64 id) override {
        ++switches;
        return inner_->switchSubProfile(profileId, id);
    }
    int reads = 0;
    int switches = 0;
    bool failWrites = false;

private:
    std::shared_ptr<SubProfileRepository> inner_;
};

// Sends the presses straight to the window, which passes them to the item with the focus; '9'
// becomes Qt::Key_0 + 9. The text must hold digits only, since digitValue() is -1 for other
// characters.
void typeDigits(QQuickWindow* window, const QString& digits) {
    for (QChar d : digits) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + d.digitValue(), Qt::NoModifier, QString(d));
        QCoreApplication::sendEvent(window, &press);
    }
}

class SubProfileScreens : public ::testing::Test {
protected:
    // The services registered here are the same objects the fixture holds, so a test can change
    // the sign-in state, the PIN or the active viewer and the screen sees it. The picker's bloc
    // comes from a factory and works on the counting repository.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        serviceLocator().reset();
        // The path is given by a callback, so the counter shows whether the database was ever
        // asked for its file; the dashboard test without an active viewer depends on it.
        db = std::make_shared<AppDatabase>(clock, [this] {
            ++databaseOpened;
            return dir.filePath("screens.db");
        });
        inner = std::make_shared<SubProfileRepositoryImpl>(std::make_shared<SubProfileLocalDatasource>(db), clock);
        repo = std::make_shared<CountingRepository>(inner);
        auto& l = serviceLocator();
        l.registerSingleton<PreferencesStore>(prefs);
        l.registerSingleton<ParentalControl>(parental);
        auth->setState(AuthStatus::authenticated, 1);
        l.registerSingleton<AuthStateSource>(std::static_pointer_cast<AuthStateSource>(auth));
        l.registerSingleton<AppDatabase>(db);
        l.registerSingleton<FamilyActivityRepository>(std::make_shared<FamilyActivityRepositoryImpl>(db));
        l.registerSingleton<SubProfileRepository>(std::static_pointer_cast<SubProfileRepository>(repo));
        l.registerSingleton<SubProfileService>(service);
        l.registerFactory<SubProfileBloc>([this] { return std::make_shared<SubProfileBloc>(repo, service, parental); });
        parental->setIterationsForNewPins(1000);
    }
    void TearDown() override {
        // The screen is destroyed before the locator is emptied, so that nothing on it outlives
        // the services it uses.
        scene.root.reset();
        serviceLocator().reset();
    }

    // Goes through the inner repository, so preparing rows does not move the counters. The
    // returned copy shows the viewer as created; a later switch does not change it.
    SubProfile create(const QString& name, bool child = false, qint64 profileId = 1) {
        clock->advance(2s); // creation times are whole seconds
        return runTask(inner->createSubProfile(profileId, name, "avatar", child));
    }
    QList<SubProfile> stored(qint64 profileId = 1) { return runTask(inner->getSubProfiles(profileId)); }

    // Returns once the controller reports Loaded, so the tiles can be looked up straight away. The
    // controller is kept in picker for the test. Null means the QML did not load.
    QQuickItem* loadPicker(int width = 1280, int height = 800) {
        auto* screen = scene.load("import Korvalune\nSubProfilePickerScreen { profileId: 1 }", width, height);
        if (!screen) return nullptr;
        picker = screen->property("controller").value<QObject*>();
        EXPECT_TRUE(spinUntil([&] {
            return picker->property("status").value<SubProfilePickerController::Status>() ==
                   SubProfilePickerController::Loaded;
        })) << scene.errors.toStdString();
        return screen;
    }
    // Clicks aim at the avatar inside the tile, away from the tile's menu button.
    QQuickItem* tileAvatar(qint64 id) {
        auto* tile = scene.find(qPrintable(QStringLiteral("pickerTile_%1").arg(id)));
        return tile ? tile->findChild<QQuickItem*>("tileAvatar") : nullptr;
    }
    // The depth once no page is moving (a moving stack takes no input).
    int stackDepth(QQuickItem* screen) {
        auto* stack = screen->property("pages").value<QObject*>();
        return stack->property("busy").toBool() ? -1 : stack->property("depth").toInt();
    }
    QQuickItem* topPage(QQuickItem* screen) {
        return screen->property("pages").value<QObject*>()->property("currentItem").value<QQuickItem*>();
    }
    QString location() { return frameRouter()->location(); }

    // Order matters in these members: clock and prefs come before parental, and parental before
    // service, because the initialisers use them. The directory comes first and is therefore
    // removed last, after the database and the scene are gone.
    QTemporaryDir dir;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(QDateTime(QDate(2026, 5, 4), QTime(20, 0)));
    int databaseOpened = 0;
    std::shared_ptr<AppDatabase> db;
    std::shared_ptr<SubProfileRepository> inner;
    std::shared_ptr<CountingRepository> repo;
    std::shared_ptr<PreferencesStore> prefs = std::make_shared<PreferencesStore>();
    std::shared_ptr<ParentalControl> parental =
        std::make_shared<ParentalControl>(std::make_shared<KeepingSecureStore>(), prefs, clock);
    std::shared_ptr<SubProfileService> service = std::make_shared<SubProfileService>(parental);
    std::shared_ptr<ManualAuthStateSource> auth = std::make_shared<ManualAuthStateSource>();
    QmlScene scene;
    QObject* picker = nullptr;
};

// ---- picker ----

TEST_F(SubProfileScreens, AddTileOnlyUnderSixViewers) {
    // Six is the limit: at 5 the add tile is there, at 6 it is hidden. Seven checks that being
    // over the limit neither brings it back nor drops a viewer from the list.
    const struct {
        int viewers;
        bool addTile;
    } cases[] = {{1, true}, {5, true}, {6, false}, {7, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.viewers);
        // The database is shared by the cases, so the viewers of the previous one are removed
        // before counting again.
        runTask(db->customStatement("DELETE FROM sub_profiles"));
        for (int i = 0; i < c.viewers; ++i) create(QStringLiteral("V%1").arg(i), i == 0);
        auto* screen = loadPicker();
        ASSERT_TRUE(screen) << scene.errors.toStdString();
        EXPECT_EQ(qobject_cast<GadgetListModel*>(picker->property("profiles").value<QObject*>())->count(), c.viewers);
        auto* add = scene.find("pickerAddTile");
        ASSERT_TRUE(add);
        EXPECT_EQ(add->isVisible(), c.addTile);
        const auto first = stored().first();
        auto* tile = scene.find(qPrintable(QStringLiteral("pickerTile_%1").arg(first.id)));
        ASSERT_TRUE(tile);
        EXPECT_TRUE(tile->findChild<QQuickItem*>("tileChildBadge")->isVisible()) << "the first viewer is a child";
    }
}

// A viewer's name lies inside its card, clear of the focus ring drawn over the card's edge and corners.
TEST_F(SubProfileScreens, TheFocusRingLeavesTheNameWhole) {
    const auto main = create("Principal");
    ASSERT_TRUE(loadPicker(900, 650)) << scene.errors.toStdString();
    auto* tile = scene.find(qPrintable(QStringLiteral("pickerTile_%1").arg(main.id)));
    ASSERT_TRUE(tile);
    auto* ring = tile->findChild<QQuickItem*>("focusDecoration");
    auto* name = tile->findChild<QQuickItem*>("tileName");
    ASSERT_TRUE(ring && name);
    ASSERT_TRUE(spinUntil([&] { return name->y() > 0; }, 2s)); // laid out
    const double inset = ring->property("border").value<QObject*>()->property("width").toDouble() + 2;
    const QRectF text = name->mapRectToItem(tile, QRectF(0, 0, name->width(), name->height()));
    // The name item may be wider than its text, so the glyphs are taken as centred in it: a 60
    // wide text in a 120 wide item starts 30 from its left edge.
    const QRectF glyphs(text.x() + (text.width() - name->property("contentWidth").toDouble()) / 2, text.y(),
                        name->property("contentWidth").toDouble(), text.height());
    // Two conditions: the text ends above the ring's bottom line, and it either stays above the
    // height where the corners begin to curve or is narrow enough to fit between them.
    const double radius = ring->property("radius").toDouble();
    EXPECT_LE(glyphs.bottom(), tile->height() - inset);
    // Clear of the rounded corners too: the text's ends stay inside the straight part or above the curve.
    EXPECT_TRUE(glyphs.bottom() <= tile->height() - radius ||
                (glyphs.left() >= radius - inset && glyphs.right() <= tile->width() - radius + inset));
}

TEST_F(SubProfileScreens, ADoubleChoiceSendsOneSwitchAndOpensHome) {
    const auto a = create("Alice");
    create("Bob");
    auto* screen = loadPicker();
    ASSERT_TRUE(screen) << scene.errors.toStdString();
    // Both clicks are sent before the test waits for the first to take effect; the second must not
    // start another switch while the first is under way.
    click(tileAvatar(a.id));
    click(tileAvatar(a.id));
    ASSERT_TRUE(spinUntil([&] { return location() == "/home"; }));
    drainEvents();
    EXPECT_EQ(repo->switches, 1);
    EXPECT_EQ(service->activeSubProfileId(), a.id);
}

TEST_F(SubProfileScreens, WithAChildActiveAWrongPinKeepsTheChild) {
    runTask(parental->setPIN("1234"));
    const auto adult = create("Parent");
    auto kid = create("Kid", true);
    // The switch goes through the inner repository, so repo->switches still reads 0 when the
    // screen opens. The local copy predates the switch, hence isActive is set by hand before the
    // service gets it.
    runTask(inner->switchSubProfile(1, kid.id));
    kid.isActive = true;
    service->setActive(kid);
    auto* screen = loadPicker();
    ASSERT_TRUE(screen) << scene.errors.toStdString();

    // Two rounds show that a refusal leaves the picker usable: the same tile asks for the PIN
    // again and the failures count 1, then 2. No switch may reach the repository in either round.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        // Refusing the PIN leaves the viewer here, free to choose that tile again.
        click(tileAvatar(adult.id));
        ASSERT_TRUE(spinUntil([&] { return scene.find("pinTitle") != nullptr; }));
        typeDigits(scene.window.get(), "9999");
        ASSERT_TRUE(spinUntil([&] { return parental->failedAttempts() == attempt + 1; }));
        click(scene.find("pinCancel"));
        ASSERT_TRUE(spinUntil([&] { return scene.find("pinTitle") == nullptr; }));
        drainEvents();
        EXPECT_EQ(service->activeSubProfileId(), kid.id);
        EXPECT_TRUE(parental->isLocked());
        EXPECT_EQ(repo->switches, 0);
        EXPECT_NE(location(), "/home");
    }

    // After two failures the right PIN still works, and now the adult becomes active.
    click(tileAvatar(adult.id));
    ASSERT_TRUE(spinUntil([&] { return scene.find("pinTitle") != nullptr; }));
    typeDigits(scene.window.get(), "1234");
    ASSERT_TRUE(spinUntil([&] { return location() == "/home"; }));
    EXPECT_EQ(service->activeSubProfileId(), adult.id);
}

TEST_F(SubProfileScreens, NoSignedInProfileGoesToSignIn) {
    // SetUp signs in profile 1, so that is undone first. Starting from "/sub-profiles" makes the
    // arrival at "/login" the screen's own doing.
    auth->setState(AuthStatus::unauthenticated);
    frameRouter()->go("/sub-profiles");
    auto* screen = scene.load("import Korvalune\nSubProfilePickerScreen { profileId: 0 }", 800, 600);
    ASSERT_TRUE(screen) << scene.errors.toStdString();
    ASSERT_TRUE(spinUntil([&] { return location() == "/login"; }));
    EXPECT_EQ(repo->reads, 0);
    EXPECT_TRUE(stored(0).isEmpty()) << "no \"Principal\" for a provider profile that does not exist";
}

TEST_F(SubProfileScreens, DeleteAfterConfirmationOnly) {
    const auto a = create("Alice");
    const auto b = create("Bob");
    auto* screen = loadPicker();
    ASSERT_TRUE(screen) << scene.errors.toStdString();
    auto* tile = scene.find(qPrintable(QStringLiteral("pickerTile_%1").arg(b.id)));
    ASSERT_TRUE(tile);

    // Goes through the menu to the dialog and waits for cancel to hold the focus. A failed ASSERT
    // inside the lambda returns from the lambda alone, so the lines after the call still run.
    auto openDeleteDialog = [&] {
        click(tile->findChild<QQuickItem*>("tileMenuButton"));
        ASSERT_TRUE(spinUntil([&] {
            auto* d = scene.find("menuDelete");
            return d && d->isVisible();
        }));
        click(scene.find("menuDelete"));
        ASSERT_TRUE(spinUntil([&] {
            auto* c = scene.find("deleteCancel");
            return c && c->isVisible() && c->hasActiveFocus();
        })) << "cancel takes the focus";
    };
    openDeleteDialog();
    click(scene.find("deleteCancel"));
    // The dialog may be destroyed or just hidden once closed; both count as gone.
    ASSERT_TRUE(spinUntil([&] {
        auto* c = scene.find("deleteCancel");
        return !c || !c->isVisible();
    }));
    drainEvents();
    EXPECT_EQ(stored().size(), 2);
    EXPECT_EQ(repo->switches, 0) << "the click on the dialog reached no tile under it";
    EXPECT_EQ(picker->property("status").value<SubProfilePickerController::Status>(),
              SubProfilePickerController::Loaded);

    // The same path again, this time confirmed: the shown list drops to one viewer, and the row
    // left in the database is Alice's.
    openDeleteDialog();
    click(scene.find("deleteConfirm"));
    ASSERT_TRUE(spinUntil(
        [&] { return qobject_cast<GadgetListModel*>(picker->property("profiles").value<QObject*>())->count() == 1; }));
    EXPECT_EQ(stored().first().id, a.id);
}

// ---- editor, opened over the picker ----

TEST_F(SubProfileScreens, EditorClosedWithoutSavingReloadsNothing) {
    const auto a = create("Alice");
    auto* screen = loadPicker();
    ASSERT_TRUE(screen) << scene.errors.toStdString();
    GadgetListModel* tiles = qobject_cast<GadgetListModel*>(picker->property("profiles").value<QObject*>());
    // In Fatal mode an inconsistent model signal aborts the run, so the reload at the end is
    // checked for the way it updates the tiles as well as for its result.
    QAbstractItemModelTester tester(tiles, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Taken after the picker's own load, so later differences come from the editor. The stored()
    // calls below read through the inner repository and leave this count alone.
    const int reads = repo->reads;
    const auto before = stored();

    // Back arrow, then the window's back request: each closes the editor, not the page.
    QMetaObject::invokeMethod(screen, "editViewer", Q_ARG(QVariant, a.id));
    ASSERT_TRUE(spinUntil([&] { return stackDepth(screen) == 2; }));
    click(scene.find("editorBack"));
    ASSERT_TRUE(spinUntil([&] { return stackDepth(screen) == 1; }));
    QMetaObject::invokeMethod(screen, "addViewer");
    ASSERT_TRUE(spinUntil([&] { return stackDepth(screen) == 2; }));
    // True means that a page took the request. The depth must then fall from 2 to 1, so it closed
    // the editor and left the picker in place.
    EXPECT_TRUE(BackNavigation::instance().requestBack());
    ASSERT_TRUE(spinUntil([&] { return stackDepth(screen) == 1; }));
    drainEvents();
    EXPECT_EQ(repo->reads, reads);
    EXPECT_EQ(stored(), before);

    // A save closes the editor and reloads the tiles.
    QMetaObject::invokeMethod(screen, "editViewer", Q_ARG(QVariant, a.id));
    ASSERT_TRUE(spinUntil([&] { return stackDepth(screen) == 2; }));
    auto* editor = topPage(screen)->property("controller").value<QObject*>();
    EXPECT_EQ(editor->property("name").toString(), "Alice");
    editor->setProperty("name", "Alicia");
    click(scene.find("editorSave"));
    ASSERT_TRUE(spinUntil([&] { return stackDepth(screen) == 1; }));
    // The list is awaited on the model that was there before the save, so the reload has to refill
    // it rather than replace it. One save costs exactly one more read.
    ASSERT_TRUE(spinUntil([&] { return tiles->count() == 1 && tiles->at<SubProfileTile>(0).name == "Alicia"; }));
    EXPECT_EQ(repo->reads, reads + 1);
}

TEST_F(SubProfileScreens, GenresChosenInThePickerReachTheEditor) {
    auto* screen = loadPicker(); // creates "Principal"
    ASSERT_TRUE(screen) << scene.errors.toStdString();
    QMetaObject::invokeMethod(screen, "addViewer");
    ASSERT_TRUE(spinUntil([&] { return stackDepth(screen) == 2; }));
    auto* editorPage = topPage(screen);
    auto* editor = editorPage->property("controller").value<QObject*>();
    auto* subtitle = scene.find("editorGenresSubtitle");
    ASSERT_TRUE(subtitle);
    EXPECT_EQ(subtitle->property("text").toString(), "Aucun selectionne");
    // Set on the controller directly, to give the picker something to start from and to show that
    // the subtitle follows the property.
    editor->setProperty("genres", QStringList{"kids"});
    EXPECT_EQ(subtitle->property("text").toString(), "1 genre(s)");

    // Opens the genre page and returns its controller. The result has to be fetched again on each
    // opening, as leaving the page may destroy the previous one.
    auto openPicker = [&]() -> QObject* {
        click(scene.find("editorGenres"));
        if (!spinUntil([&] { return stackDepth(screen) == 3; })) return nullptr;
        return topPage(screen)->property("controller").value<QObject*>();
    };
    // Back keeps the list.
    auto* genres = openPicker();
    ASSERT_TRUE(genres);
    EXPECT_EQ(genres->property("chosen").toStringList(), QStringList({"kids"}));
    // This toggle is dropped: the genre page works on its own copy of the list, and going back
    // does not hand it over.
    QMetaObject::invokeMethod(genres, "toggle", Q_ARG(QString, "action"));
    EXPECT_TRUE(BackNavigation::instance().requestBack());
    ASSERT_TRUE(spinUntil([&] { return stackDepth(screen) == 2; }));
    EXPECT_EQ(editor->property("genres").toStringList(), QStringList({"kids"}));

    // OK hands back the order of choice; everything unchosen empties the list.
    genres = openPicker();
    ASSERT_TRUE(genres);
    // Added after the "kids" already chosen, so the list returned is kids, western, action: order
    // of choice, not the catalogue's.
    QMetaObject::invokeMethod(genres, "toggle", Q_ARG(QString, "western"));
    QMetaObject::invokeMethod(genres, "toggle", Q_ARG(QString, "action"));
    click(scene.find("genrePickerOk"));
    ASSERT_TRUE(spinUntil([&] { return stackDepth(screen) == 2; }));
    EXPECT_EQ(editor->property("genres").toStringList(), QStringList({"kids", "western", "action"}));
    EXPECT_EQ(subtitle->property("text").toString(), "3 genre(s)");

    genres = openPicker();
    ASSERT_TRUE(genres);
    // Toggling the three chosen genres removes them. An empty result must replace the old list and
    // not be taken for "no change".
    for (const auto& id : {"kids", "western", "action"})
        QMetaObject::invokeMethod(genres, "toggle", Q_ARG(QString, id));
    click(scene.find("genrePickerOk"));
    ASSERT_TRUE(spinUntil([&] { return stackDepth(screen) == 2; }));
    EXPECT_TRUE(editor->property("genres").toStringList().isEmpty());
}

class EditorForm : public SubProfileScreens {
protected:
    // The guard is the question asked before a child viewer stops being one; here it counts its
    // calls and gives guardAnswer. No tracker is passed. The counters belong to the fixture, so
    // they add up over the editors made in one test.
    std::unique_ptr<SubProfileEditorController> editor(std::optional<SubProfile> profile = std::nullopt) {
        auto e = std::make_unique<SubProfileEditorController>();
        e->setDependencies({repo,
                            [this](SubProfile) -> QCoro::Task<bool> {
                                ++guardAsked;
                                co_return guardAnswer;
                            },
                            nullptr});
        e->setProfileId(1);
        if (profile) e->setProfile(QVariant::fromValue(*profile));
        QObject::connect(e.get(), &SubProfileEditorController::saved, [this] { ++savedCount; });
        QObject::connect(e.get(), &SubProfileEditorController::saveFailed, [this](const QString& m) { failures << m; });
        return e;
    }
    void saveAndWait(SubProfileEditorController& e) {
        e.save();
        ASSERT_TRUE(spinUntil([&] { return !e.saving(); }));
    }
    int guardAsked = 0;
    bool guardAnswer = true;
    int savedCount = 0;
    QStringList failures;
};

TEST_F(EditorForm, NewViewerDefaultsAndBlankNames) {
    // Spaces, tabs and line breaks alone count as blank. The save is refused at once: saving() is
    // false right after the call, with no event processed in between.
    for (const QString blank : {"", "   ", "\t \n"}) {
        auto e = editor();
        e->setName(blank);
        e->save();
        EXPECT_FALSE(e->saving()) << "a blank name starts nothing";
        drainEvents();
        EXPECT_EQ(savedCount, 0);
        EXPECT_TRUE(stored().isEmpty());
    }

    auto e = editor();
    EXPECT_FALSE(e->editing());
    EXPECT_EQ(e->colorIndex(), 0);
    e->setName("  Léa Martin ");
    e->save();
    EXPECT_TRUE(e->saving());
    // The single signal and the single row below prove that this second call started nothing.
    e->save(); // refused while the first runs
    ASSERT_TRUE(spinUntil([&] { return !e->saving(); }));
    EXPECT_EQ(savedCount, 1);
    EXPECT_EQ(guardAsked, 0) << "a new viewer clears no child lock";
    const auto all = stored();
    ASSERT_EQ(all.size(), 1);
    // The outer spaces are trimmed and the inner one stays. The avatar is the default, and colour
    // index 0 is stored as no colour at all.
    EXPECT_EQ(all[0].name, "Léa Martin");
    EXPECT_EQ(all[0].avatarId, "gaming_controller");
    EXPECT_FALSE(all[0].accentColorValue.has_value());
    EXPECT_FALSE(all[0].isChild);
    EXPECT_TRUE(all[0].genrePreferences.isEmpty());
}

TEST_F(EditorForm, EditingKeepsTheRowAndTheDefaultColourRemovesTheStoredOne) {
    const auto created = runTask(inner->createSubProfile(1, "Kid", "animal_fox", true, 0xFFFF6B6B, {"kids"}));
    runTask(inner->switchSubProfile(1, created.id));
    // Read again after the switch, since the row returned by createSubProfile was not active yet.
    // The comparison below needs the active flag and the creation time as stored.
    const auto before = stored().first();

    auto e = editor(before);
    EXPECT_TRUE(e->editing());
    // 0xFFFF6B6B is the swatch at index 3. Index 0 is no swatch but the default, so choosing it
    // has to clear the stored value.
    EXPECT_EQ(e->colorIndex(), 3);
    EXPECT_EQ(e->accent(), QColor(0xFF, 0x6B, 0x6B));
    e->setColorIndex(0);
    EXPECT_EQ(e->accent(), QColor(0x4A, 0x9E, 0xFF)) << "the default shows the default accent";
    e->setIsChild(false);
    saveAndWait(*e);
    // Taking away the child status of an existing viewer asks the guard, once.
    EXPECT_EQ(guardAsked, 1);
    EXPECT_EQ(savedCount, 1);
    const auto after = stored().first();
    EXPECT_FALSE(after.accentColorValue.has_value());
    EXPECT_FALSE(after.isChild);
    EXPECT_EQ(after.id, before.id);
    EXPECT_TRUE(after.isActive);
    EXPECT_EQ(after.createdAt, before.createdAt);
    EXPECT_EQ(after.genrePreferences, QStringList({"kids"}));

    // Choosing the first swatch stores its value even though it looks like the default.
    e->setColorIndex(1);
    saveAndWait(*e);
    EXPECT_EQ(stored().first().accentColorValue, 0xFF4A9EFFu);
}

TEST_F(EditorForm, RefusedPinOrFailedWriteKeepsTheEditorOpen) {
    const auto kid = runTask(inner->createSubProfile(1, "Kid", "animal_fox", true));
    auto e = editor(kid);
    e->setIsChild(false);
    // A refusal is not a failure: nothing is written and no message is sent, which is why the list
    // of failures holds a single entry after the failed write further down.
    guardAnswer = false;
    saveAndWait(*e);
    EXPECT_EQ(savedCount, 0);
    EXPECT_TRUE(stored().first().isChild);

    guardAnswer = true;
    repo->failWrites = true;
    // Starts capturing before the save. The exception's own text belongs in the log, while the
    // person sees the general message.
    LogCapture log;
    saveAndWait(*e);
    EXPECT_EQ(savedCount, 0);
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures[0], S::of()->failureUnknown());
    EXPECT_TRUE(log.lines().join('\n').contains("disque plein"));
    EXPECT_FALSE(e->isChild()) << "what was entered stays";

    // Nothing is entered again before this save: the editor kept its values, so trying once more
    // is enough.
    repo->failWrites = false;
    saveAndWait(*e);
    EXPECT_EQ(savedCount, 1);
}

// ---- genre picker ----

TEST(GenrePicker, SixteenGenresInTheMatchersOrderAndChoiceOrder) {
    // The picker has its own list with labels and icons, the matcher its own with ids. Comparing
    // the ids in order catches a genre added to or moved in just one of them.
    QStringList ids;
    for (const auto& c : GenrePickerController::choices()) ids << c.id;
    QStringList matcher;
    for (const auto& g : GenreMatcher::genres()) matcher << g.id;
    EXPECT_EQ(ids.size(), 16);
    EXPECT_EQ(ids, matcher);
    EXPECT_EQ(GenrePickerController::choices()[1].label, "Comedie");
    EXPECT_EQ(GenrePickerController::choices()[10].icon, "child_care");

    GenrePickerController picker;
    // A repeated id is dropped and the first place is kept, so kids, action, kids becomes kids,
    // action.
    picker.setInitialGenres({"kids", "action", "kids"});
    EXPECT_EQ(picker.chosen(), QStringList({"kids", "action"}));
    picker.toggle("drama");
    picker.toggle("kids");
    EXPECT_EQ(picker.chosen(), QStringList({"action", "drama"}));
    picker.toggle("kids");
    EXPECT_EQ(picker.chosen(), QStringList({"action", "drama", "kids"})) << "chosen again: goes to the end";
}

// ---- family dashboard ----

TEST(FamilyDashboard, DurationTexts) {
    // Below a minute the seconds are shown, below an hour the whole minutes, then hours with
    // two-digit minutes. What is left over is cut, not rounded: 3599 s is "59min", and 3725 s,
    // which is 1 h 2 min 5 s, reads "1h02".
    const struct {
        qint64 seconds;
        const char* text;
    } cases[] = {{0, "0s"},      {45, "45s"},     {59, "59s"},
                 {60, "1min"},   {3599, "59min"}, {3600, "1h00"},
                 {3725, "1h02"}, {7200, "2h00"},  {36000 + 59 * 60 + 59, "10h59"}};
    for (const auto& c : cases)
        EXPECT_EQ(SubProfileDashboardController::formatDuration(c.seconds), c.text) << c.seconds;
}

class Dashboard : public SubProfileScreens {
protected:
    // There is no QML engine here to call componentComplete(), so it is called by hand; it starts
    // the first load, and the controller is returned once that has ended.
    std::unique_ptr<SubProfileDashboardController> dashboard() {
        auto d = std::make_unique<SubProfileDashboardController>();
        d->setDependencies({std::make_shared<FamilyActivityRepositoryImpl>(db), service, nullptr});
        d->componentComplete();
        EXPECT_TRUE(spinUntil([&] { return !d->loading(); }));
        return d;
    }
    // The clock moves one second per row, so a later call is a newer entry. Calls need distinct
    // ids: the write is an upsert, and a repeated id would not add a row.
    void watch(const SubProfile& who, const QString& id, const QString& type, qint64 seconds, const QString& name = "x",
               std::optional<QString> cover = std::nullopt) {
        clock->advance(1s);
        runTask(db->viewers().upsertSubProfileHistory(who.id, id, type, seconds, cover, name, 0));
    }
};

// This test must not use create() or stored(): both reach the database and would open it, spoiling
// the count checked at the end.
TEST_F(Dashboard, WithoutAnActiveViewerNothingIsRead) {
    auto* screen = scene.load("import Korvalune\nSubProfileDashboardScreen {}", 800, 700);
    ASSERT_TRUE(screen) << scene.errors.toStdString();
    auto* d = screen->property("controller").value<QObject*>();
    ASSERT_TRUE(spinUntil([&] { return !d->property("loading").toBool(); }));
    EXPECT_EQ(scene.find("familyTime")->property("text").toString(), "0s");
    EXPECT_EQ(scene.find("familyCount")->property("text").toString(), "0");
    EXPECT_TRUE(scene.find("historyEmpty")->isVisible());
    // A refresh by hand must keep to the same rule, so the count is checked after it as well.
    QMetaObject::invokeMethod(d, "refresh");
    ASSERT_TRUE(spinUntil([&] { return !d->property("loading").toBool(); }));
    EXPECT_EQ(databaseOpened, 0) << "the database was not even opened";
}

TEST_F(Dashboard, TotalsCountEveryRowWhileTheListStopsAtTwoHundred) {
    const auto alice = create("Alice");
    const auto kid = create("Kid", true);
    const auto idle = create("Idle");
    // Belongs to provider profile 2, so it must not show up among the three cards expected below.
    create("Elsewhere", false, 2);
    // 205 rows are more than the list holds, so totals taken from the list would come out too low.
    for (int i = 0; i < 205; ++i) watch(alice, QStringLiteral("vod-%1").arg(i), "vod", 60);
    // An empty name and a type the dashboard does not know come last, which puts them in the first
    // two rows of a list sorted from the newest.
    watch(kid, "live-1", "live", 3725, "");
    watch(kid, "clip-1", "radio", 0, "Radio", QString());
    // Without an active viewer the dashboard reads nothing, so this has to come before it is
    // built.
    service->setActive(alice);

    auto d = dashboard();
    QAbstractItemModelTester cardsTester(d->cards(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester chipsTester(d->chips(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester historyTester(d->history(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // 205 films and the child's two entries make 207. The time is 205 * 60 + 3725 = 16025 s, or
    // "4h27".
    EXPECT_EQ(d->familyCount(), 207);
    EXPECT_EQ(d->familyTime(), SubProfileDashboardController::formatDuration(205 * 60 + 3725));
    const GadgetListModel& cards = *d->cards();
    ASSERT_EQ(cards.count(), 3);
    // Cards follow the order of creation: Alice, Kid, Idle. A viewer who has watched nothing still
    // has a card.
    EXPECT_EQ(cards.at<SubProfileCard>(2).name, "Idle");
    EXPECT_EQ(cards.at<SubProfileCard>(2).time, "0s");
    EXPECT_EQ(cards.at<SubProfileCard>(2).count, 0);
    EXPECT_EQ(cards.at<SubProfileCard>(1).time, "1h02");
    EXPECT_EQ(d->chips()->at<SubProfileChip>(1).label, QString::fromUtf8("Kid 👶"));

    // A reference to the controller's own model, so the counts after each setFilter() below are
    // read from the live list.
    const GadgetListModel& history = *d->history();
    ASSERT_EQ(history.count(), 200);
    const auto newest = history.at<SubProfileHistoryRow>(0);
    EXPECT_EQ(newest.title, "Radio");
    EXPECT_EQ(newest.icon, "play_arrow") << "unknown type";
    EXPECT_EQ(newest.contentType, "radio");
    EXPECT_EQ(newest.duration, "") << "no time shown for 0 s";
    EXPECT_TRUE(newest.isChild);
    const auto live = history.at<SubProfileHistoryRow>(1);
    EXPECT_EQ(live.title, "live-1") << "no name: the content id";
    EXPECT_EQ(live.icon, "live_tv");
    EXPECT_EQ(live.duration, "1h02");
    // Checks the shape, day/month then hour:minute, and not the value.
    EXPECT_TRUE(QRegularExpression(QString::fromUtf8("^\\d\\d/\\d\\d à \\d\\d:\\d\\d$")).match(live.when).hasMatch())
        << live.when.toStdString();

    d->setFilter(idle.id);
    EXPECT_EQ(history.count(), 0);
    EXPECT_EQ(d->filterName(), "Idle");
    d->setFilter(kid.id);
    EXPECT_EQ(history.count(), 2);
    EXPECT_TRUE(d->chips()->at<SubProfileChip>(1).selected);
    // No viewer has this id: the name falls back to "?" and the list is empty, rather than going
    // back to showing everyone.
    d->setFilter(9999);
    EXPECT_EQ(d->filterName(), "?");
    EXPECT_EQ(history.count(), 0);
    // Even a filter that matches nobody is kept when the data is loaded again.
    d->refresh();
    ASSERT_TRUE(spinUntil([&] { return !d->loading(); }));
    EXPECT_EQ(d->filter(), 9999) << "the filter survives a refresh";
}

} // namespace
