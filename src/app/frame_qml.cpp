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

// The registered store, looked up at each call (tests register one after the frame's objects are made), or
// none where there is none or it cannot be opened.
std::shared_ptr<PreferencesStore> registeredPreferences() {
    auto& locator = serviceLocator();
    if (!locator.isRegistered<PreferencesStore>()) return nullptr;
    try {
        return locator.get<PreferencesStore>();
    } catch (const std::exception&) { return nullptr; }
}

// The engine-independent objects, remade at every registration (tests register anew over a fresh
// container); `S` is made per engine since it holds script functions of that engine.
struct FrameQmlObjects {
    QPointer<AppColorsQml> colors;
    QPointer<AppTextStylesQml> styles;
    QPointer<ResponsiveQml> responsive;
    QPointer<FrameController> frame;
    QObject* owner = nullptr;

    static FrameQmlObjects& instance() {
        static FrameQmlObjects objects;
        return objects;
    }

    FrameQmlObjects& made() {
        if (!owner) remake(true);
        return *this;
    }

    // Without routes no frame controller is made, so neither the router nor the sign-in state starts.
    void remake(bool withRoutes) {
        delete owner;
        owner = new QObject;
        ThemeManager* manager = frameThemeManager();
        colors = keep(new AppColorsQml(manager, owner));
        styles = keep(new AppTextStylesQml(manager, colors, owner));
        responsive = keep(new ResponsiveQml(registeredPreferences, owner));
        if (withRoutes) frame = keep(makeFrameController(owner));
    }

    static SQml* sFor(QQmlEngine* engine) {
        if (auto* existing = engine->findChild<SQml*>(QString(), Qt::FindDirectChildrenOnly)) return existing;
        return keep(new SQml(frameThemeManager(), engine, engine));
    }

    template <typename T>
    static T* keep(T* object) {
        QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
        return object;
    }
};

} // namespace

static void registerFrameQmlTypeNames();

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
    auto clock = optionalService<Clock>();
    if (!clock) clock = Clock::system();
    std::shared_ptr<AchievementToastChain> chain;
    if (queue) chain = std::make_shared<AchievementToastChain>(queue, clock);
    return new FrameController(frameRouter(), optionalService<ColorFilterSource>(), chain,
                               optionalService<EpgReminderSource>(), clock, parent);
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

AppColorsQml* frameColors() { return FrameQmlObjects::instance().made().colors.data(); }
AppTextStylesQml* frameTextStyles() { return FrameQmlObjects::instance().made().styles.data(); }
ResponsiveQml* frameResponsive() { return FrameQmlObjects::instance().made().responsive.data(); }
FrameController* frameController() { return FrameQmlObjects::instance().made().frame.data(); }

void registerFrameQmlTypes(QQmlEngine& engine, bool withRoutes) {
    FrameQmlObjects::instance().remake(withRoutes);
    registerFrameQmlTypeNames();
    // Made before any QML runs: `S` runs script of its own, best not done in the middle of a lookup.
    FrameQmlObjects::sFor(&engine);
}

void registerFrameQmlTypes() {
    FrameQmlObjects::instance().remake(true);
    registerFrameQmlTypeNames();
}

namespace {
// `S` is known to the type system from the start, so a component compiled before the first
// registerFrameQmlTypes() call still finds it (the other singletons are declared in frame_qml_types.h).
const bool kFrameTypesRegistered = [] {
    registerFrameQmlTypeNames();
    return true;
}();
} // namespace

static void registerFrameQmlTypeNames() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    const char* uri = "Korvalune";
    // A script value rather than a typed singleton: the texts are dynamic properties, which typed
    // lookups would not see.
    qmlRegisterSingletonType(uri, 1, 0, "S", [](QQmlEngine* e, QJSEngine* js) -> QJSValue {
        return js->newQObject(FrameQmlObjects::sFor(e));
    });
}
