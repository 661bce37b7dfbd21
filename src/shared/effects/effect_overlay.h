#pragma once

class QQuickItem;

// The five effects that cover the whole window.
enum class OverlayEffect { rainbow, tvStatic, vhs, logoSpin, matrixRain };

namespace EffectOverlay {

// Lays a new `effect` over everything in the window of `context` (above open popups too) and gives it the
// keyboard; the effect removes itself when it ends (a tap, Escape, Enter, or its own time), and gives the
// keyboard back. Each call stacks one more entry: a tap closes only the top one. Null, with nothing shown,
// when `context` is not in a window of a QML engine.
QQuickItem* show(QQuickItem* context, OverlayEffect effect);

// The topmost layer of the window of `context` (the popup overlay, else the content item); null without one.
QQuickItem* layerOf(QQuickItem* context);

} // namespace EffectOverlay
