#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class UnreadableDatabaseException;

// The database file that start-up could not read, for the page the root view shows in place of the app:
// its path, the advice that fits, and SQLite's own words (kept for a fold of technical details; the log
// has them too). Set before the root view loads (cleared for a normal start); each engine
// reads it when it first meets the singleton.
class DatabaseFailure : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool shown READ shown CONSTANT)
    Q_PROPERTY(QString path READ path CONSTANT)
    Q_PROPERTY(QString reason READ reason CONSTANT)
    // The file may be read but not written (a read-only file, folder or mount): its advice is about rights,
    // not about a damaged file.
    Q_PROPERTY(bool readOnly READ readOnly CONSTANT)

public:
    explicit DatabaseFailure(QObject* parent = nullptr);

    static void setCurrent(const UnreadableDatabaseException* failure);

    bool shown() const { return shown_; }
    QString path() const { return path_; }
    QString reason() const { return reason_; }
    bool readOnly() const { return readOnly_; }

private:
    bool shown_ = false;
    QString path_;
    QString reason_;
    bool readOnly_ = false;
};
