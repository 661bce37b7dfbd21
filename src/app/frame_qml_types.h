#pragma once

#include "app/frame_controller.h"
#include "app/frame_qml.h"
#include "app/theme_qml.h"
#include "core/router/app_router.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_manager.h"

#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;

// The frame's singletons, declared to the module so its type description (and so qmllint) knows them. The
// objects themselves are made by frame_qml.cpp, remade at each registerFrameQmlTypes(); `S` stays a
// script value registered there.

struct ThemeManagerQmlSingleton {
    Q_GADGET
    QML_FOREIGN(ThemeManager)
    QML_NAMED_ELEMENT(ThemeManager)
    QML_SINGLETON
public:
    static ThemeManager* create(QQmlEngine*, QJSEngine*) { return frameThemeManager(); }
};

struct AppColorsQmlSingleton {
    Q_GADGET
    QML_FOREIGN(AppColorsQml)
    QML_NAMED_ELEMENT(AppColors)
    QML_SINGLETON
public:
    static AppColorsQml* create(QQmlEngine*, QJSEngine*) { return frameColors(); }
};

struct AppTextStylesQmlSingleton {
    Q_GADGET
    QML_FOREIGN(AppTextStylesQml)
    QML_NAMED_ELEMENT(AppTextStyles)
    QML_SINGLETON
public:
    static AppTextStylesQml* create(QQmlEngine*, QJSEngine*) { return frameTextStyles(); }
};

struct ResponsiveQmlSingleton {
    Q_GADGET
    QML_FOREIGN(ResponsiveQml)
    QML_NAMED_ELEMENT(Responsive)
    QML_SINGLETON
public:
    static ResponsiveQml* create(QQmlEngine*, QJSEngine*) { return frameResponsive(); }
};

struct AppRouterQmlSingleton {
    Q_GADGET
    QML_FOREIGN(AppRouter)
    QML_NAMED_ELEMENT(AppRouter)
    QML_SINGLETON
public:
    static AppRouter* create(QQmlEngine*, QJSEngine*) { return frameRouter(); }
};

// None without routes (the page of an unreadable database).
struct FrameControllerQmlSingleton {
    Q_GADGET
    QML_FOREIGN(FrameController)
    QML_NAMED_ELEMENT(AppFrame)
    QML_SINGLETON
public:
    static FrameController* create(QQmlEngine*, QJSEngine*) { return frameController(); }
};

// The text styles AppTextStyles hands out (a core gadget), described so their properties are known.
struct TextStyleQmlValue {
    Q_GADGET
    QML_FOREIGN(TextStyle)
    QML_VALUE_TYPE(textStyle)
};

// The toolkit theme ThemeManager hands out (a core gadget).
struct AppThemeQmlValue {
    Q_GADGET
    QML_FOREIGN(AppTheme)
    QML_VALUE_TYPE(appTheme)
};
