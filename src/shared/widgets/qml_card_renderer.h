#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

class QQmlEngine;

// Draws one element of the app's QML module straight into an image, in a window of its own that is never
// shown: the card is built with `properties`, laid out at `logicalSize`, rendered at `pixelRatio` and
// destroyed, with its window, before this returns. A null image when the element could not be built or
// drawn.
QImage renderQmlCard(QQmlEngine& engine, const QString& typeName, const QVariantMap& properties, QSizeF logicalSize,
                     qreal pixelRatio);

// The PNG bytes of an image (empty for a null image).
QByteArray encodePng(const QImage& image);
