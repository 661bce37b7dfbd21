#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class TvStaticEffectState;
Q_MOC_INCLUDE("shared/effects/tv_static_effect_state.h")

// The TV snow of one frame: a picture of one pixel per 4 x 4 px cell, stretched over the item without
// smoothing. A new picture is drawn each time the effect's frame count moves.
class StaticNoiseItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TvStaticEffectState* effect READ effect WRITE setEffect NOTIFY effectChanged FINAL)
public:
    explicit StaticNoiseItem(QQuickItem* parent = nullptr);

    TvStaticEffectState* effect() const { return effect_; }
    void setEffect(TvStaticEffectState* effect);

    // The picture the next frame shows (for tests).
    const QImage& cells() const { return cells_; }

Q_SIGNALS:
    void effectChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void redraw();

    QPointer<TvStaticEffectState> effect_;
    QMetaObject::Connection ticks_;
    QImage cells_;
    bool fresh_ = false;
};
