/*
 * Builds a QML element from a generated snippet, places it in a window that is never shown, grabs
 * that window and fits the grab to the exact pixel size; a second function encodes such an image
 * as PNG. Failures come out as a null image, which encodes to empty bytes, so a caller can chain
 * the two and test only the end result.
 */
#include "shared/widgets/qml_card_renderer.h"

#include "platform/log.h"

#include <QBuffer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <cmath>
#include <memory>

QImage renderQmlCard(QQmlEngine& engine, const QString& typeName, const QVariantMap& properties, QSizeF logicalSize,
                     qreal pixelRatio) {
    QQmlComponent component(&engine);
    component.setData(QStringLiteral("import QtQuick\nimport Korvalune\n%1 {}\n").arg(typeName).toUtf8(),
                      QUrl(QStringLiteral("qrc:/cards/%1Render.qml").arg(typeName)));
    if (!component.isReady()) {
        klog::line(QStringLiteral("[SHARE] Card ") + typeName + QStringLiteral(" not built: ") +
                   component.errorString());
        return {};
    }
    std::unique_ptr<QObject> object(component.createWithInitialProperties(properties));
    auto* card = qobject_cast<QQuickItem*>(object.get());
    if (!card) return {};

    auto window = std::make_unique<QQuickWindow>();
    window->setColor(Qt::transparent);
    // The window's own ratio multiplies the grab: the card is scaled so the picture comes out at the asked one.
    const qreal scale = pixelRatio / window->effectiveDevicePixelRatio();
    // This sets the visual parent only; the unique_ptr above still owns the card.
    card->setParentItem(window->contentItem());
    card->setSize(logicalSize);
    // Items scale about their centre by default, which would shift the card away from the window's
    // top-left corner.
    card->setTransformOrigin(QQuickItem::TopLeft);
    card->setScale(scale);
    window->resize(int(std::ceil(logicalSize.width() * scale)), int(std::ceil(logicalSize.height() * scale)));
    QImage image = window->grabWindow();
    // The card goes before its window, whatever the grab gave.
    object.reset();
    window.reset();
    const QSize wanted(int(std::lround(logicalSize.width() * pixelRatio)),
                       int(std::lround(logicalSize.height() * pixelRatio)));
    // At ratio 2 on a 1.5 screen, a 400-wide card is scaled by 1.333 into a 534-wide window and
    // grabbed at 801 pixels; the copy cuts that to 800.
    if (!image.isNull() && image.size() != wanted) image = image.copy(QRect(QPoint(0, 0), wanted));
    image.setDevicePixelRatio(1);
    return image;
}

QByteArray encodePng(const QImage& image) {
    if (image.isNull()) return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return {};
    return bytes;
}
