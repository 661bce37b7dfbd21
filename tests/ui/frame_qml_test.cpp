/*
 * Compiles a small scene from text against the application's QML module and checks that its
 * bindings to the singletons follow the theme manager. The fixture registers the preferences store
 * and the QML types before a scene loads. The test then changes locale and mode on the manager and
 * reads the same object again, without reloading it.
 */
#include "app/frame_qml.h"
#include "core/di/service_locator.h"
#include "core/theme/theme_manager.h"
#include "platform/preferences_store.h"
#include "support/run_task.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>

#include <gtest/gtest.h>

// The plugin is linked statically: this reference keeps it in the program, and without it the
// scene's import of Korvalune would not resolve.
Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

class FrameQml : public ::testing::Test {
protected:
    void SetUp() override {
        serviceLocator().reset();
        serviceLocator().registerSingleton<PreferencesStore>(store);
        registerFrameQmlTypes();
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    }
    void TearDown() override { serviceLocator().reset(); }

    // Returns null when the text does not compile or the object cannot be created, with the reason
    // left in `errors`, which is read after create() to cover both. The URL is not fetched; it
    // serves as the base for relative addresses and names the scene in messages. The caller owns
    // the object and must drop it before the engine goes.
    std::unique_ptr<QObject> load(const QByteArray& qml) {
        QQmlComponent component(&engine);
        component.setData(qml, QUrl(QStringLiteral("qrc:/test/Scene.qml")));
        std::unique_ptr<QObject> object(component.create());
        errors = component.errorString();
        return object;
    }

    std::shared_ptr<PreferencesStore> store = std::make_shared<PreferencesStore>();
    QQmlEngine engine;
    QString errors;
};

TEST_F(FrameQml, SingletonsFollowTheThemeManager) {
    auto object = load(R"(
        import QtQuick
        import Korvalune
        QtObject {
            property string retry: S.retry
            property string days: S.daysCount(3)
            property string locale: S.localeName
            property color background: AppColors.background
            property string family: AppTextStyles.fontFamily
            property int columns: Responsive.posterGridColumns
            property bool light: ThemeManager.isLight
        })");
    ASSERT_TRUE(object) << errors.toStdString();
    // Nothing has been set yet: the texts are French and the background is the dark one.
    EXPECT_EQ(object->property("retry").toString(), QString::fromUtf8("Réessayer"));
    EXPECT_EQ(object->property("days").toString(), "3 jours");
    EXPECT_EQ(object->property("locale").toString(), "fr");
    EXPECT_EQ(object->property("background").value<QColor>().rgba(), 0xFF0A0A0Fu);
    EXPECT_EQ(object->property("family").toString(), "Inter");
    EXPECT_EQ(object->property("columns").toInt(), 6);

    auto* manager = serviceLocator().get<ThemeManager>().get();
    // runTask finishes each change before the next line, so the texts can be compared at once; the
    // background alone has to be waited for.
    runTask(manager->setLocale("en"));
    runTask(manager->setThemeMode(AppThemeMode::light));
    EXPECT_EQ(object->property("retry").toString(), "Retry");
    EXPECT_EQ(object->property("days").toString(), "3 days");
    EXPECT_EQ(object->property("locale").toString(), "en");
    EXPECT_TRUE(object->property("light").toBool());
    // The palette fades to the new mode over 200 ms.
    ASSERT_TRUE(spinUntil([&] { return object->property("background").value<QColor>().rgba() == 0xFFF5F5F5u; },
                          std::chrono::seconds(2)));
}

} // namespace
