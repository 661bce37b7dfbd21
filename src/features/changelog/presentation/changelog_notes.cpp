#include "features/changelog/presentation/changelog_notes.h"

#include "core/utils/app_version.h"
#include "features/changelog/domain/changelog.h"

#include <QVariantMap>

QVariantList ChangelogNotes::entries() const {
    QVariantList list;
    for (const ChangelogEntry& entry : Changelog::entries()) {
        QVariantList items;
        for (const ChangeItem& item : entry.items)
            items.append(QVariantMap{{"emoji", item.emoji}, {"text", item.text}});
        list.append(QVariantMap{{"version", entry.version},
                                {"date", entry.date},
                                {"emoji", entry.emoji},
                                {"title", entry.title},
                                {"items", items}});
    }
    return list;
}

QString ChangelogNotes::currentVersion() const { return QString::fromLatin1(kAppVersion); }
