#pragma once

#include <QColor>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What the sub-profile screens draw of an avatar preset: its emoji, its gradient (at least two
// colours, top-left to bottom-right; a one-colour preset repeats it) and its Font Awesome glyph.
struct AvatarView {
    Q_GADGET
    QML_VALUE_TYPE(avatarView)
    Q_PROPERTY(QString id MEMBER id CONSTANT FINAL)
    Q_PROPERTY(QString emoji MEMBER emoji CONSTANT FINAL)
    Q_PROPERTY(QList<QColor> colors MEMBER colors CONSTANT FINAL)
    Q_PROPERTY(QString glyph MEMBER glyph CONSTANT FINAL)
    Q_PROPERTY(bool glyphRegular MEMBER glyphRegular CONSTANT FINAL)
public:
    QString id;
    QString emoji;
    QList<QColor> colors;
    QString glyph;
    bool glyphRegular = false;
    bool operator==(const AvatarView&) const = default;

    static AvatarView of(const QString& avatarId);
};
