#include "app/frame_qml.h"

#include "app/frame_controller.h"
#include "app/s_qml.h"
#include "app/theme_qml.h"
#include "core/di/service_locator.h"
#include "core/frame/achievement_toast_chain.h"
#include "core/frame/achievement_toast_queue.h"
#include "core/frame/color_filter_source.h"
#include "core/frame/epg_reminder_source.h"
#include "core/router/app_router.h"
#include "platform/clock.h"
#include "core/theme/theme_manager.h"
#include "platform/folders.h"
#include "platform/log.h"
#include "platform/preferences_store.h"

#include <QDir>
#include <QQmlEngine>

namespace {

// The QML-facing objects of one engine, owned by it.
class FrameQmlObjects : public QObject {
public:
    explicit FrameQmlObjects(QQmlEngine* engine) : QObject(engine) {
        ThemeManager* manager = frameThemeManager();
        colors = new AppColorsQml(manager, this);
        styles = new AppTextStylesQml(manager, colors, this);
        responsive = new ResponsiveQml(this);
        s = new SQml(manager, engine, this);
        frame = makeFrameController(this);
        for (QObject* o : {static_cast<QObject*>(colors), static_cast<QObject*>(styles),
                           static_cast<QObject*>(responsive), static_cast<QObject*>(s), static_cast<QObject*>(frame)})
            QJSEngine::setObjectOwnership(o, QJSEngine::CppOwnership);
    }

    static FrameQmlObjects* of(QQmlEngine* engine) {
        if (auto* existing = engine->findChild<FrameQmlObjects*>(QString(), Qt::FindDirectChildrenOnly)) return existing;
        return new FrameQmlObjects(engine);
    }

    AppColorsQml* colors;
    AppTextStylesQml* styles;
    ResponsiveQml* responsive;
    SQml* s;
    FrameController* frame;
};

} // namespace

namespace {

template <typename T>
std::shared_ptr<T> optionalService() {
    auto& locator = serviceLocator();
    if (!locator.isRegistered<T>()) return nullptr;
    try {
        return locator.get<T>();
    } catch (const std::exception& e) {
        klog::line(QStringLiteral("[APP] Service unavailable for the root view: %1").arg(QString::fromUtf8(e.what())));
        return nullptr;
    }
}

} // namespace

FrameController* makeFrameController(QObject* parent) {
    auto queue = optionalService<AchievementToastQueue>();
    std::shared_ptr<AchievementToastChain> chain;
    if (queue) {
        auto clock = optionalService<Clock>();
        chain = std::make_shared<AchievementToastChain>(queue, clock ? clock : Clock::system());
    }
    return new FrameController(frameRouter(), optionalService<ColorFilterSource>(), chain,
                               optionalService<EpgReminderSource>(), parent);
}

AppRouter* frameRouter() {
    auto& locator = serviceLocator();
    if (!locator.isRegistered<AuthStateSource>())
        locator.registerLazySingleton<AuthStateSource>([] { return std::make_shared<ManualAuthStateSource>(); });
    if (!locator.isRegistered<AppRouter>())
        locator.registerLazySingleton<AppRouter>(
            [] { return std::make_shared<AppRouter>(serviceLocator().get<AuthStateSource>()); });
    AppRouter* router = locator.get<AppRouter>()->router();
    QJSEngine::setObjectOwnership(router, QJSEngine::CppOwnership);
    return router;
}

ThemeManager* frameThemeManager() {
    auto& locator = serviceLocator();
    if (!locator.isRegistered<ThemeManager>()) {
        locator.registerLazySingleton<ThemeManager>([] {
            auto& l = serviceLocator();
            auto store = l.isRegistered<PreferencesStore>()
                             ? l.get<PreferencesStore>()
                             : std::make_shared<PreferencesStore>(
                                   QDir(Folders::applicationSupport()).filePath(QStringLiteral("preferences.json")));
            return std::make_shared<ThemeManager>(store);
        });
    }
    ThemeManager* manager = locator.get<ThemeManager>().get();
    QJSEngine::setObjectOwnership(manager, QJSEngine::CppOwnership);
    return manager;
}

void registerFrameQmlTypes(QQmlEngine& engine) {
    // Made before any QML runs: the objects run script of their own, which must not happen while
    // the engine is in the middle of a lookup.
    FrameQmlObjects::of(&engine);
    static bool registered = false;
    if (registered) return;
    registered = true;
    const char* uri = "Korvalune";
    qmlRegisterSingletonType<ThemeManager>(uri, 1, 0, "ThemeManager",
                                           [](QQmlEngine*, QJSEngine*) -> QObject* { return frameThemeManager(); });
    qmlRegisterSingletonType<AppColorsQml>(uri, 1, 0, "AppColors", [](QQmlEngine* e, QJSEngine*) -> QObject* {
        return FrameQmlObjects::of(e)->colors;
    });
    qmlRegisterSingletonType<AppTextStylesQml>(uri, 1, 0, "AppTextStyles", [](QQmlEngine* e, QJSEngine*) -> QObject* {
        return FrameQmlObjects::of(e)->styles;
    });
    qmlRegisterSingletonType<ResponsiveQml>(uri, 1, 0, "Responsive", [](QQmlEngine* e, QJSEngine*) -> QObject* {
        return FrameQmlObjects::of(e)->responsive;
    });
    qmlRegisterSingletonType<SQml>(uri, 1, 0, "S", [](QQmlEngine* e, QJSEngine*) -> QObject* {
        return FrameQmlObjects::of(e)->s;
    });
    qmlRegisterSingletonType<AppRouter>(uri, 1, 0, "AppRouter",
                                        [](QQmlEngine*, QJSEngine*) -> QObject* { return frameRouter(); });
    qmlRegisterSingletonType<FrameController>(uri, 1, 0, "AppFrame", [](QQmlEngine* e, QJSEngine*) -> QObject* {
        return FrameQmlObjects::of(e)->frame;
    });
}
