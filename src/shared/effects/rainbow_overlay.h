/*
 * Gives QML a singleton that opens the rainbow overlay by passing the caller's item to
 * EffectOverlay and returning the item that comes back.
 */
#pragma once

#include "shared/effects/effect_overlay.h"

#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// From QML: `RainbowOverlay.show(item)`; from C++: `EffectOverlay::show(item, OverlayEffect::rainbow)`.
class RainbowOverlay : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE QQuickItem* show(QQuickItem* context) const {
        return EffectOverlay::show(context, OverlayEffect::rainbow);
    }
};
