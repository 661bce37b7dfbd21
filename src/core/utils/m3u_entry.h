#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// One playable entry of an M3U playlist.
struct M3uEntry {
    QString name;
    QString streamUrl;
    std::optional<QString> logo;
    std::optional<QString> group;
    std::optional<QString> tvgId;
    std::optional<QString> tvgName;

    bool operator==(const M3uEntry&) const = default;

    QString toString() const {
        return QStringLiteral("M3uEntry(name: ") + name + QStringLiteral(", group: ") +
               group.value_or(QStringLiteral("null")) + QLatin1Char(')');
    }
};

// Moved by plain memory copy when a list grows (QString and std::optional of it are relocatable).
Q_DECLARE_TYPEINFO(M3uEntry, Q_RELOCATABLE_TYPE);
