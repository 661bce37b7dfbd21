#include "gallery_view.h"
#include "app/configure_dependencies.h"
#include "core/di/service_locator.h"
#include "core/parental/parental_control.h"
#include "core/router/app_router.h"
#include "core/router/auth_state_source.h"
#include "core/sub_profile/sub_profile_service.h"
#include "core/theme/theme_manager.h"
#include "l10n/s.h"
#include "features/settings/presentation/category_picker_model.h"
#include "features/settings/presentation/parental_control_settings.h"
#include "platform/folders.h"
#include "platform/preferences_store.h"
#include "support/gallery_seeder.h"
#include "support/hidden_ids.h"
#include "support/keeping_secure_store.h"
#include "support/run_task.h"
#include "support/signal_recorder.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QTemporaryDir>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

QCoro::Task<QList<Category>> give(QList<Category> list) { co_return list; }

QList<Category> catalogue(std::initializer_list<const char*> names, int offset) {
    QList<Category> list;
    for (const char* name : names) list.append({QString::number(offset++), QString::fromUtf8(name)});
    return list;
}

const QList<Category> kLive =
    catalogue({"FR| TF1 HD", "France Info", "UK Sports", "تلفزيون العربية", "DE Kino", "FR",
               "Une catégorie au nom vraiment beaucoup trop long pour sa puce", "VOSTFR Animés", "Karaoké"},
              1);
const QList<Category> kMovies = catalogue({"Films VF ", "Netflix US", "Cinéma été", "TRUEFRENCH 4K"}, 100);
const QList<Category> kSeries = catalogue({"Séries-FR", "Anime JP", "Kids"}, 200);

CategorySources sources() {
    return {[] { return give(kLive); }, [] { return give(kMovies); }, [] { return give(kSeries); }};
}

const char* kHost = R"(
import QtQuick
import QtQuick.Controls
import Korvalune
Rectangle {
    anchors.fill: parent
    color: AppColors.background
    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + 48
        clip: true
        Column {
            id: column
            x: 16; y: 24
            width: Math.min(parent.width - 32, 720)
            spacing: 20
            SettingsRegionPicker { width: parent.width }
            SettingsDeviceAutoFilterToggle { width: parent.width }
            SettingsHiddenCategoryManager { width: parent.width }
            SettingsParentalControlSection { width: parent.width; section: gallerySection }
        }
    }
    CategoryPickerDialog { objectName: "galleryDialog" }
}
)";

// The region, device and hidden-category controls and the parental section (on, unlocked, two
// categories locked), then the category dialog loaded, searching and after the France filter, in
// the theme of this run at the three sizes.
TEST(SettingsGallery, CategorySettingsAtEverySize) {
    GalleryApp app;
    app.prefs->setStringList("preferred_regions", {"FR", "VOSTFR", "EN"});
    hideCategories(*app.prefs, {"3", "4", "101"});
    app.prefs->setStringList("device_auto_hidden_ids", {"4"});

    auto parental = std::make_shared<ParentalControl>(std::make_shared<KeepingSecureStore>(), app.prefs);
    serviceLocator().replaceLazySingleton<ParentalControl>([parental] { return parental; });
    parental->setIterationsForNewPins(1);
    runTask(parental->setPIN("2580"));
    ASSERT_TRUE(runTask(parental->verifyPIN("2580")));
    runTask(parental->setLockedCategories({"5", "201"}));

    QQmlApplicationEngine engine;
    const GalleryView view = openGallery(engine);
    ASSERT_TRUE(view.window && view.routed);
    ParentalControlSettings section({sources(), parental}, {});
    ASSERT_TRUE(spinUntil([&] { return !section.loading(); }));
    QQmlContext context(engine.rootContext());
    context.setContextProperty("gallerySection", &section);
    QQmlComponent component(&engine);
    component.setData(kHost, QUrl("qrc:/gallery/SettingsHost.qml"));
    std::unique_ptr<QQuickItem> host(qobject_cast<QQuickItem*>(component.create(&context)));
    ASSERT_TRUE(host) << component.errorString().toStdString();
    host->setParentItem(view.window->contentItem());
    host->setZ(100);
    auto* dialog = host->findChild<QObject*>("galleryDialog");
    ASSERT_TRUE(dialog);
    auto* picker = qobject_cast<CategoryPickerModel*>(dialog->property("picker").value<QObject*>());
    ASSERT_TRUE(picker);
    picker->setDependencies({sources()});

    GalleryShots shots{view, {}, QStringLiteral("settings-")};
    for (const QSize size : {QSize(1280, 800), QSize(800, 700), QSize(420, 800)}) {
        view.window->resize(size);
        shots.folder = QStringLiteral("%1/%2/%3x%4").arg(app.outDir, app.theme).arg(size.width()).arg(size.height());
        QDir().mkpath(shots.folder);
        capturedWarnings.clear();
        shots.shoot("sections");

        QMetaObject::invokeMethod(dialog, "openWith", Q_ARG(QVariant, QVariant(hiddenCategories(*app.prefs))));
        ASSERT_TRUE(spinUntil([&] { return !picker->loading(); }));
        picker->toggleExpanded(0);
        shots.shoot("dialog-loaded");
        dialog->findChild<QObject*>("pickerSearch")->setProperty("text", "fr");
        shots.shoot("dialog-searching");
        dialog->findChild<QObject*>("pickerSearch")->setProperty("text", "");
        picker->applyFranceFilter();
        picker->toggleExpanded(1);
        shots.shoot("dialog-france");
        QMetaObject::invokeMethod(dialog, "close");
        ASSERT_TRUE(popupGone(dialog));
    }
    EXPECT_EQ(shots.saved, shots.expected);
    host.reset();
    qInstallMessageHandler(view.previous);
    engine.clearComponentCache();
}

// Items by name in the visual tree too: a repeater's items are not its owner's children.
void collect(QQuickItem* item, const QString& prefix, QList<QQuickItem*>& found) {
    if (item->objectName().startsWith(prefix)) found << item;
    for (auto* c : item->childItems()) collect(c, prefix, found);
}

QQuickItem* child(QQuickItem* root, const QString& name) {
    if (auto* item = root->findChild<QQuickItem*>(name)) return item;
    QList<QQuickItem*> found;
    collect(root, name, found);
    for (auto* item : found)
        if (item->objectName() == name) return item;
    return nullptr;
}

int countNamed(QQuickItem* root, const QString& prefix) {
    QList<QQuickItem*> found;
    collect(root, prefix, found);
    return int(found.size());
}

// The settings screen as an adult and as a child, in the theme of this run at the three sizes: its top,
// middle and end, and the sign-out question; what each control shows is checked on the way.
TEST(SettingsGallery, SettingsScreenAsAdultAndChild) {
    GalleryApp app;
    app.prefs->setInt("active_profile_id", 1);
    auto viewers = serviceLocator().get<SubProfileService>();
    SubProfile viewer = seedWatchingViewer(*viewers);
    app.auth->setState(AuthStatus::authenticated, 1,
                       "http://demo:secret@iptv.example:8080/get.php?username=demo&password=secret", "Salon");

    QQmlApplicationEngine engine;
    const GalleryView view = openGallery(engine);
    ASSERT_TRUE(view.window && view.routed);
    auto* router = serviceLocator().get<AppRouter>().get();
    const auto screen = [&] {
        return qobject_cast<QQuickItem*>(view.routed->property("currentPage").value<QObject*>());
    };
    ASSERT_TRUE(spinUntil([&] { return router->current().pattern == "/sub-profiles"; }));
    const auto texts = S::of();

    GalleryShots shots{view, {}, {}};
    for (const bool kid : {false, true}) {
        viewer.isChild = kid;
        viewers->setActive(viewer);
        shots.prefix = kid ? QStringLiteral("settings-child-") : QStringLiteral("settings-adult-");
        for (const QSize size : {QSize(1280, 800), QSize(800, 700), QSize(420, 800)}) {
            SCOPED_TRACE(testing::Message() << (kid ? "child " : "adult ") << size.width());
            view.window->resize(size);
            shots.folder =
                QStringLiteral("%1/%2/%3x%4").arg(app.outDir, app.theme).arg(size.width()).arg(size.height());
            QDir().mkpath(shots.folder);
            router->go("/home");
            ASSERT_TRUE(settle(view.window));
            router->go("/settings");
            QQuickItem* page = screen();
            ASSERT_TRUE(page && page->objectName() == "settingsScreen");

            EXPECT_TRUE(child(page, "section_activeProfile")->isVisible());
            EXPECT_EQ(child(page, "section_parentalControl")->isVisible(), !kid);
            EXPECT_EQ(child(page, "tile_manageSubProfiles")->isVisible(), !kid);
            EXPECT_EQ(child(page, "tile_familyDashboard")->isVisible(), !kid);
            EXPECT_EQ(child(page, "section_subProfiles")->property("dividerCount").toInt(), kid ? 1 : 3);
            EXPECT_EQ(child(page, "section_stats")->property("dividerCount").toInt(), 0);
            EXPECT_EQ(child(page, "section_gamification")->property("dividerCount").toInt(), 2);
            const QString address = child(page, "activeProfileTile")->property("subtitle").toString();
            EXPECT_FALSE(address.contains("secret")) << address.toStdString();
            EXPECT_EQ(countNamed(page, "languageChip_"), 12);
            EXPECT_TRUE(child(page, "languageChip_fr")->property("selected").toBool());
            auto* stealth = child(page, "settingsStealthModeToggle");
            EXPECT_FALSE(stealth->isEnabled());
            EXPECT_EQ(stealth->findChild<QQuickItem*>("switchNote")->property("text").toString(),
                      texts->stealthUnsupported());
            QStringList labels;
            for (const char* picker :
                 {"settingsPlayerDecoderPicker", "settingsStreamFormatPicker", "settingsBufferSizePicker"})
                labels << child(page, picker)->findChild<QQuickItem*>("pickerValue")->property("text").toString();
            EXPECT_EQ(labels, QStringList({"Auto", "Auto", "32 MB"}));
            EXPECT_EQ(child(page, "videoEngineTile")->property("subtitle").toString(), "libmpv (MpvPlayer)");
            // This installation has no TMDB settings: the about block says what goes without them.
            EXPECT_TRUE(child(page, "tmdbUnavailableTile")->isVisible());

            shots.shoot("top");
            auto* flick = page->property("flick").value<QQuickItem*>();
            ASSERT_TRUE(flick);
            const double end = flick->property("contentHeight").toDouble() - flick->height();
            flick->setProperty("contentY", std::min(end, child(page, "section_customization")->y()));
            shots.shoot("customization");
            flick->setProperty("contentY", end * 0.45);
            shots.shoot("middle");
            flick->setProperty("contentY", end);
            shots.shoot("end");

            // Cancelling the sign-out question changes nothing.
            QObject* logout = page->findChild<QObject*>("logoutDialog");
            QMetaObject::invokeMethod(logout, "open");
            shots.shoot("logout");
            QMetaObject::invokeMethod(child(logout->property("contentItem").value<QQuickItem*>(), "confirmCancel"),
                                      "clicked");
            // The dialog's closing transition may take longer than its length on a busy machine.
            EXPECT_TRUE(popupGone(logout));
            EXPECT_EQ(app.prefs->getInt("active_profile_id"), 1);
            EXPECT_EQ(router->current().pattern, "/settings");
        }
    }
    EXPECT_EQ(shots.saved, shots.expected);

    // The controls, once: the selected swatch widens to a white border when the keyboard focuses it; choosing
    // the current theme again notifies no one; every buffer choice tells that a restart is needed.
    router->go("/home");
    ASSERT_TRUE(settle(view.window));
    router->go("/settings");
    QQuickItem* page = screen();
    ASSERT_TRUE(page);
    auto* swatch = child(page, "accentSwatch_0");
    EXPECT_TRUE(swatch->property("selected").toBool());
    EXPECT_DOUBLE_EQ(swatch->property("borderWidth").toDouble(), 2.5);
    swatch->forceActiveFocus(Qt::TabFocusReason);
    EXPECT_DOUBLE_EQ(swatch->property("borderWidth").toDouble(), 3);
    EXPECT_EQ(swatch->property("borderColor").value<QColor>(), QColor(Qt::white));

    auto theme = serviceLocator().get<ThemeManager>();
    SignalRecorder themeChanges(theme.get(), &ThemeManager::changed);
    const int mode = theme->themeMode() == AppThemeMode::dark ? 0 : theme->themeMode() == AppThemeMode::light ? 1 : 2;
    QMetaObject::invokeMethod(child(page, QStringLiteral("themeChip_%1").arg(mode)), "clicked");
    // Whatever the click set off has run once the events it queued have.
    drainEvents();
    EXPECT_EQ(themeChanges.count(), 0);

    auto* buffer = child(page, "settingsBufferSizePicker");
    auto* snack = page->findChild<QObject*>("settingsSnack");
    for (const char* value : {"large", "small"}) {
        snack->setProperty("visible", false);
        QMetaObject::invokeMethod(buffer, "clicked");
        QObject* dialog = nullptr;
        ASSERT_TRUE(
            spinUntil([&] { return (dialog = buffer->findChild<QObject*>("playerPickerDialog_buffer")) != nullptr; }));
        auto* choices = dialog->property("contentItem").value<QQuickItem*>();
        ASSERT_TRUE(choices);
        auto* choice = child(choices, QStringLiteral("choice_") + value);
        ASSERT_TRUE(choice);
        QMetaObject::invokeMethod(choice, "clicked");
        EXPECT_TRUE(spinUntil([&] { return snack->property("visible").toBool(); }));
        EXPECT_EQ(app.prefs->getString("player_buffer_size"), value);
        EXPECT_EQ(snack->property("message").toString(), texts->restartRequired());
    }

    // The network diagnostic opens over settings, so going back returns there.
    auto* diagnostic = child(page, "tile_networkDiagnostic");
    ASSERT_TRUE(diagnostic);
    EXPECT_EQ(diagnostic->property("label").toString(), texts->networkDiagnostic());
    QMetaObject::invokeMethod(diagnostic, "clicked");
    ASSERT_TRUE(spinUntil([&] { return router->current().pattern == "/settings/network-diagnostic"; }));
    EXPECT_TRUE(router->canPop());

    qInstallMessageHandler(view.previous);
    engine.clearComponentCache();
}

} // namespace
