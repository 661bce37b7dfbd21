#pragma once

#include <QList>
#include <QString>

struct ChangeItem {
    QString emoji;
    QString text;
    bool operator==(const ChangeItem&) const = default;
};

// One release of the notes; `date` is "YYYY-MM-DD" and shown as stored.
struct ChangelogEntry {
    QString version;
    QString date;
    QString emoji;
    QString title;
    QList<ChangeItem> items;
    bool operator==(const ChangelogEntry&) const = default;
};
