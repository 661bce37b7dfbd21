#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QString>

// A poster of its own colour with its name written on it, so each card shows a different picture.
inline QByteArray galleryPoster(const QString& path) {
    QImage image(300, 450, QImage::Format_RGB32);
    const int hue = int(qHash(path) % 360);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 0, 450);
    gradient.setColorAt(0, QColor::fromHsv(hue, 160, 200));
    gradient.setColorAt(1, QColor::fromHsv((hue + 40) % 360, 200, 70));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::white);
    painter.setFont(QFont(QString(), 28, QFont::Bold));
    painter.drawText(image.rect().adjusted(20, 20, -20, -20), Qt::AlignBottom | Qt::TextWordWrap,
                     path.section('/', -1));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
