#pragma once

#include <QObject>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One line of a release's notes.
struct ChangelogNoteItem {
    Q_GADGET
    Q_PROPERTY(QString emoji MEMBER emoji CONSTANT FINAL)
    Q_PROPERTY(QString text MEMBER text CONSTANT FINAL)
public:
    QString emoji;
    QString text;
    bool operator==(const ChangelogNoteItem&) const = default;
};

// One release as the notes show it; `date` is "YYYY-MM-DD", shown as stored.
struct ChangelogNote {
    Q_GADGET
    QML_VALUE_TYPE(changelogNote)
    Q_PROPERTY(QString version MEMBER version CONSTANT FINAL)
    Q_PROPERTY(QString date MEMBER date CONSTANT FINAL)
    Q_PROPERTY(QString emoji MEMBER emoji CONSTANT FINAL)
    Q_PROPERTY(QString title MEMBER title CONSTANT FINAL)
    Q_PROPERTY(QList<ChangelogNoteItem> items MEMBER items CONSTANT FINAL)
public:
    QString version;
    QString date;
    QString emoji;
    QString title;
    QList<ChangelogNoteItem> items;
    bool operator==(const ChangelogNote&) const = default;
};

// The release notes for QML, newest first.
// `currentVersion` is the program's version from the build, the one the sign-in page and the about
// screen show too; the notes' own newest number only tracks which notes were seen.
class ChangelogNotes : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QList<ChangelogNote> entries READ entries CONSTANT FINAL)
    Q_PROPERTY(QString currentVersion READ currentVersion CONSTANT)
public:
    using QObject::QObject;
    QList<ChangelogNote> entries() const;
    QString currentVersion() const;
};
