/*
 * Gives QML the compiled-in release notes as its own value types, together with the program's
 * version.
 */
#include "features/changelog/presentation/changelog_notes.h"

#include "core/utils/app_version.h"
#include "features/changelog/domain/changelog.h"

// Builds a new list on each call; order and texts are taken over unchanged.
QList<ChangelogNote> ChangelogNotes::entries() const {
    QList<ChangelogNote> list;
    for (const ChangelogEntry& entry : Changelog::entries()) {
        QList<ChangelogNoteItem> items;
        for (const ChangeItem& item : entry.items) items.append({item.emoji, item.text});
        list.append({entry.version, entry.date, entry.emoji, entry.title, items});
    }
    return list;
}

QString ChangelogNotes::currentVersion() const { return QString::fromLatin1(kAppVersion); }
