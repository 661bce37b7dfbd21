#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The release notes for QML: each entry as {version, date, emoji, title, items: [{emoji, text}]}.
// `currentVersion` is the program's version from the build, the one the sign-in page and the about
// screen show too; the notes' own newest number only tracks which notes were seen.
class ChangelogNotes : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList entries READ entries CONSTANT)
    Q_PROPERTY(QString currentVersion READ currentVersion CONSTANT)
public:
    using QObject::QObject;
    QVariantList entries() const;
    QString currentVersion() const;
};
