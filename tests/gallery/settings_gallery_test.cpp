#include "gallery_view.h"
#include "app/configure_dependencies.h"
#include "core/di/service_locator.h"
#include "core/parental/parental_control.h"
#include "core/router/auth_state_source.h"
#include "features/settings/presentation/category_picker_model.h"
#include "features/settings/presentation/parental_control_settings.h"
#include "platform/folders.h"
#include "platform/preferences_store.h"
#include "support/keeping_secure_store.h"
#include "support/run_task.h"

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

const QList<Category> kLive = catalogue({"FR| TF1 HD", "France Info", "UK Sports", "تلفزيون العربية", "DE Kino",
                                         "FR", "Une catégorie au nom vraiment beaucoup trop long pour sa puce",
                                         "VOSTFR Animés", "Karaoké"}, 1);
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
    app.prefs->setStringList("hidden_category_ids", {"3", "4", "101"});
    app.prefs->setStringList("device_auto_hidden_ids", {"4"});

    ParentalControl::resetForTests();
    ParentalControl::attach(std::make_shared<KeepingSecureStore>(), app.prefs);
    ParentalControl::setIterationsForNewPins(1);
    runTask(ParentalControl::setPIN("2580"));
    ASSERT_TRUE(runTask(ParentalControl::verifyPIN("2580")));
    runTask(ParentalControl::setLockedCategories({"5", "201"}));

    QQmlApplicationEngine engine;
    const GalleryView view = openGallery(engine);
    ASSERT_TRUE(view.window && view.routed);
    ParentalControlSettings section(sources(), {});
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
    picker->setSources(sources());

    GalleryShots shots{view, {}, QStringLiteral("settings-"), 350};
    for (const QSize size : {QSize(1280, 800), QSize(800, 700), QSize(420, 800)}) {
        view.window->resize(size);
        shots.folder = QStringLiteral("%1/%2/%3x%4").arg(app.outDir, app.theme).arg(size.width()).arg(size.height());
        QDir().mkpath(shots.folder);
        capturedWarnings.clear();
        shots.shoot("sections");

        QMetaObject::invokeMethod(dialog, "openWith", Q_ARG(QVariant, QVariant(app.prefs->getStringList("hidden_category_ids").value())));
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
        pump(300);
    }
    EXPECT_EQ(shots.saved, shots.expected);
    host.reset();
    qInstallMessageHandler(view.previous);
    ParentalControl::resetForTests();
    engine.clearComponentCache();
}

} // namespace
