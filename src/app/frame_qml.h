#pragma once

class QObject;
class QQmlEngine;
class ThemeManager;

// Makes the objects behind the frame's QML singletons in the module "Korvalune" (ThemeManager, AppColors,
// AppTextStyles, Responsive, S, AppRouter and AppFrame; all but `S` are declared in frame_qml_types.h) and
// this engine's `S`. Call it before the engine loads anything (screen tests call it before loading a screen).
// Without routes (the page of an unreadable database) AppFrame is not made, and with it neither the router
// nor the sign-in state.
void registerFrameQmlTypes(QQmlEngine& engine, bool withRoutes = true);
// Makes the objects only; each engine makes its `S` at first use.
void registerFrameQmlTypes();

// The container's theme manager; registers one over the container's preferences store (or the
// preferences file) when start-up has not.
ThemeManager* frameThemeManager();

class AppColorsQml;
class AppTextStylesQml;
class ResponsiveQml;
// The objects of the last registerFrameQmlTypes() call (made by the first use if none came before).
AppColorsQml* frameColors();
AppTextStylesQml* frameTextStyles();
ResponsiveQml* frameResponsive();
class FrameController;
// None without routes.
FrameController* frameController();

class AppRouter;
// The container's router, built (and started) on first use; registers it, with a stand-in sign-in
// state when the sign-in controller is not registered, when start-up has not.
AppRouter* frameRouter();
// A controller of the root view over the services the container has (overlays without a service stay idle).
FrameController* makeFrameController(QObject* parent);
