/*
 * Bundles text settings as one value and turns them into a QFont when asked, with copies that
 * change one setting.
 */
#pragma once

#include <QColor>
#include <QFont>
#include <QMetaType>
#include <QString>

// A text style: family, size, weight and colour. QML reads `font` and `color`.
struct TextStyle {
    Q_GADGET
    Q_PROPERTY(QString family MEMBER family)
    Q_PROPERTY(double size MEMBER size)
    Q_PROPERTY(int weight MEMBER weight)
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(QFont font READ font)

public:
    QString family;
    double size = 14;
    int weight = 400;
    QColor color;

    QFont font() const {
        // The size is in pixels, rounded to the nearest whole one: 13.4 gives 13 and 13.5 gives
        // 14. The stored size keeps its fraction.
        QFont f(family);
        f.setPixelSize(qRound(size));
        f.setWeight(static_cast<QFont::Weight>(weight));
        return f;
    }
    TextStyle withColor(QColor c) const { return {family, size, weight, c}; }
    TextStyle withSize(double s) const { return {family, s, weight, color}; }
    TextStyle withWeight(int w) const { return {family, size, w, color}; }
    bool operator==(const TextStyle&) const = default;
};
Q_DECLARE_METATYPE(TextStyle)
