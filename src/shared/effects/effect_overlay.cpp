/*
 * Builds a full-window effect from a line of QML and lays it over the window's topmost layer.
 * show() finds the layer and the engine, creates the item in two steps so it has its parent before
 * it completes, and ties its done() signal to its deletion.
 */
#include "shared/effects/effect_overlay.h"

#include "platform/log.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

QString typeName(OverlayEffect effect) {
    switch (effect) {
    case OverlayEffect::rainbow: return QStringLiteral("RainbowEffect");
    case OverlayEffect::tvStatic: return QStringLiteral("TvStaticEffect");
    case OverlayEffect::vhs: return QStringLiteral("VhsEffect");
    case OverlayEffect::logoSpin: return QStringLiteral("LogoSpinEffect");
    case OverlayEffect::matrixRain: return QStringLiteral("MatrixRain");
    }
    return {};
}

} // namespace

namespace EffectOverlay {

QQuickItem* layerOf(QQuickItem* context) {
    QQuickWindow* window = context ? context->window() : nullptr;
    if (!window) return nullptr;
    for (QQuickItem* child : window->contentItem()->childItems()) {
        // Matched by class name, so no private Qt header is needed.
        if (child->inherits("QQuickOverlay")) return child;
    }
    return window->contentItem();
}

QQuickItem* show(QQuickItem* context, OverlayEffect effect) {
    QQuickItem* layer = layerOf(context);
    QQmlEngine* engine = context ? qmlEngine(context) : nullptr;
    if (!layer || !engine) return nullptr;
    const QString name = typeName(effect);
    QQmlComponent component(engine);
    // For vhs the source is "import Korvalune" and then "VhsEffect {}".
    component.setData(QStringLiteral("import Korvalune\n%1 {}\n").arg(name).toUtf8(),
                      QUrl(QStringLiteral("qrc:/effects/%1Entry.qml").arg(name)));
    QObject* object = component.beginCreate(engine->rootContext());
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item) {
        klog::line(QStringLiteral("[EFFECT] ") + name + QStringLiteral(" not built: ") + component.errorString());
        // Either creation failed and this is null, or the root is not an item and must be freed
        // here.
        delete object;
        return nullptr;
    }
    // Keeps the QML garbage collector from deleting the item while it is shown.
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    // Parented before completion so it fills the layer from its first frame; the window's end takes it along.
    item->setParent(layer);
    item->setParentItem(layer);
    // Above whatever the layer already holds, and above effects shown before it.
    item->setZ(1000);
    component.completeCreate();
    // Connected by name because QQuickItem declares no done().
    QObject::connect(item, SIGNAL(done()), item, SLOT(deleteLater()));
    return item;
}

} // namespace EffectOverlay
