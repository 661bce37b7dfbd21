/*
 * Shows the effect's snow as a texture with one pixel per cell. A tick, a new size or a new effect
 * calls redraw(), which fills the picture and asks for an update; updatePaintNode() then turns the
 * picture into a texture. fresh_ links the two: it is raised when the picture changes and lowered
 * after the upload, so other repaints reuse the texture.
 */
#include "shared/effects/static_noise_item.h"

#include "shared/effects/static_noise.h"
#include "shared/effects/tv_static_effect_state.h"

#include <QQuickWindow>
#include <QSGSimpleTextureNode>
#include <QSGTexture>

// Without this flag Qt Quick does not call updatePaintNode().
StaticNoiseItem::StaticNoiseItem(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemHasContents); }

void StaticNoiseItem::setEffect(TvStaticEffectState* effect) {
    if (effect_ == effect) return;
    // The old link goes first, or the former effect's ticks would go on redrawing this item.
    disconnect(ticks_);
    effect_ = effect;
    if (effect_) ticks_ = connect(effect_, &EffectState::ticked, this, &StaticNoiseItem::redraw);
    redraw();
    Q_EMIT effectChanged();
}

void StaticNoiseItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) redraw();
}

// Drawn here, on the UI thread, with the effect's generator; the render thread only uploads the picture.
void StaticNoiseItem::redraw() {
    if (!effect_ || width() <= 0 || height() <= 0) return;
    const QSize size = StaticNoise::cellsFor(QSizeF(width(), height()));
    if (cells_.size() != size) cells_ = QImage(size, QImage::Format_RGB32);
    effect_->paintNoise(cells_);
    fresh_ = true;
    update();
}

// Qt Quick calls this while the UI thread is blocked, so cells_ and fresh_ need no lock.
QSGNode* StaticNoiseItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    if (cells_.isNull()) {
        delete old;
        return nullptr;
    }
    auto* node = static_cast<QSGSimpleTextureNode*>(old);
    if (!node) {
        node = new QSGSimpleTextureNode();
        // The node deletes its texture when a new one replaces it.
        node->setOwnsTexture(true);
    }
    if (fresh_ || !node->texture()) {
        QSGTexture* texture = window()->createTextureFromImage(cells_);
        texture->setFiltering(QSGTexture::Nearest);
        node->setTexture(texture);
        node->setFiltering(QSGTexture::Nearest);
        fresh_ = false;
    }
    // Whole cells: the last column and row may reach past the item's edge, which the effect clips.
    node->setRect(QRectF(0, 0, cells_.width() * StaticNoise::kCell, cells_.height() * StaticNoise::kCell));
    return node;
}
