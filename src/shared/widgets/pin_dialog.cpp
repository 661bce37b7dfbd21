/*
 * Puts the PIN pad on screen and turns its outcome into an awaitable bool. show() finds a window
 * and a QML engine, builds the dialog around a fresh controller, opens it and suspends until the
 * controller emits finished; without a window, an engine or a dialog it logs and completes with
 * false. The dialog owns the controller, so deleting the dialog ends both.
 */
#include "shared/widgets/pin_dialog.h"

#include "core/parental/parental_control.h"
#include "platform/log.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <QCoroSignal>

namespace {

// A null context fails both casts and falls to the focused window, then to the first Quick window
// found. An item that is in no window gives null at once, without trying the others.
QQuickWindow* windowOf(QObject* context) {
    if (auto* item = qobject_cast<QQuickItem*>(context)) return item->window();
    if (auto* window = qobject_cast<QQuickWindow*>(context)) return window;
    if (auto* focus = qobject_cast<QQuickWindow*>(QGuiApplication::focusWindow())) return focus;
    for (auto* w : QGuiApplication::topLevelWindows())
        if (auto* quick = qobject_cast<QQuickWindow*>(w)) return quick;
    return nullptr;
}

} // namespace

QCoro::Task<bool> PinDialog::show(QObject* context, std::shared_ptr<ParentalControl> parental,
                                  PinDialogController::Validator validator, QString subtitle, QString title) {
    QQuickWindow* window = windowOf(context);
    QQmlEngine* engine = window ? qmlEngine(window->contentItem()) : nullptr;
    // The content item may have no QML engine attached, so the context and then the content's
    // direct children are tried.
    if (!engine && context) engine = qmlEngine(context);
    if (!engine && window) {
        for (auto* child : window->contentItem()->childItems())
            if ((engine = qmlEngine(child))) break;
    }
    if (!window || !engine) {
        klog::line(QStringLiteral("[PIN] No window to show the PIN dialog in"));
        co_return false;
    }
    auto* controller =
        new PinDialogController(std::move(validator), std::move(parental), std::move(subtitle), std::move(title));
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/qt/qml/Korvalune/shared/widgets/PinDialog.qml")));
    QObject* dialog =
        component.createWithInitialProperties({{QStringLiteral("controller"), QVariant::fromValue(controller)},
                                               {QStringLiteral("parent"), QVariant::fromValue(window->contentItem())}});
    if (!dialog) {
        klog::line(QStringLiteral("[PIN] ") + component.errorString());
        // Nothing owns the controller until setParent below, so this exit must delete it.
        delete controller;
        co_return false;
    }
    controller->setParent(dialog);
    QPointer<QObject> guard(dialog);
    // Whatever way it closes, the focus goes back to the control that opened it: left to itself, the
    // window would hand it to the page's first control and scroll the page back to its top. Only once
    // the dialog is gone, or its closing would take the focus away again.
    QPointer<QQuickItem> opener = window->activeFocusItem();
    QObject::connect(dialog, &QObject::destroyed, window, [opener] {
        if (!opener) return;
        // The opener is also the timer's context, so the call is dropped if it dies before the
        // event loop runs again.
        QTimer::singleShot(0, opener.data(), [opener] {
            if (opener && opener->isVisible() && opener->window()) opener->forceActiveFocus(Qt::PopupFocusReason);
        });
    });
    QMetaObject::invokeMethod(dialog, "open");
    const bool accepted = co_await qCoro(controller, &PinDialogController::finished);
    if (guard) guard->deleteLater();
    co_return accepted;
}

namespace {
QCoro::Task<bool> acceptAny(QString) { co_return true; }
} // namespace

// The closure holds a share in the ParentalControl, which stays alive as long as the validator or
// a copy of it.
PinDialogController::Validator PinDialog::parentalValidator(std::shared_ptr<ParentalControl> parental) {
    if (!parental) return acceptAny;
    return [parental](QString pin) { return parental->verifyPIN(std::move(pin)); };
}
