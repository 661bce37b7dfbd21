/*
 * Draws what its EffectState paints, with a repaint asked for on each tick.
 */
#include "shared/effects/effect_particles_item.h"

#include "shared/effects/effect_state.h"

EffectParticlesItem::EffectParticlesItem(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void EffectParticlesItem::setEffect(EffectState* effect) {
    if (effect_ == effect) return;
    // Otherwise the replaced effect would go on causing repaints.
    disconnect(ticks_);
    effect_ = effect;
    if (effect_) ticks_ = connect(effect_, &EffectState::ticked, this, [this] { update(); });
    update();
    Q_EMIT effectChanged();
}

void EffectParticlesItem::paint(QPainter* painter) {
    if (effect_) effect_->paint(*painter, size());
}
