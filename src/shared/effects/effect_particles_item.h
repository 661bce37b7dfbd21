#pragma once

#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class EffectState;
Q_MOC_INCLUDE("shared/effects/effect_state.h")

// Paints an effect's particles (drops, glyphs, sparkles, noise blocks) in one pass, once per tick.
class EffectParticlesItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(EffectState* effect READ effect WRITE setEffect NOTIFY effectChanged FINAL)
public:
    explicit EffectParticlesItem(QQuickItem* parent = nullptr);

    EffectState* effect() const { return effect_; }
    void setEffect(EffectState* effect);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void effectChanged();

private:
    QPointer<EffectState> effect_;
    QMetaObject::Connection ticks_;
};
