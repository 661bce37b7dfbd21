#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One movie or series kept in a user collection.
struct CollectionItem {
    QString contentId;
    QString title;
    QString type = QStringLiteral("vod"); // "vod" or "series"
    std::optional<QString> posterUrl;
    std::optional<QDateTime> addedAt;

    bool operator==(const CollectionItem&) const = default;

    // Throws RecordTypeError when "contentId" or "title" is missing or not a text.
    static CollectionItem fromJson(const QJsonObject& json);
    // An item without addedAt is written with `now`.
    QJsonObject toJson(const QDateTime& now) const;
};

// A named, emoji-marked list of titles the user keeps.
struct UserCollection {
    QString id;
    QString name;
    QString emoji = QStringLiteral("📁");
    QList<CollectionItem> items;
    QDateTime createdAt;

    bool operator==(const UserCollection&) const = default;

    // Throws RecordTypeError when "id" or "name" is missing or not a text, or an item is not an object;
    // a creation time that is missing or no ISO 8601 date becomes `now`.
    static UserCollection fromJson(const QJsonObject& json, const QDateTime& now);
    QJsonObject toJson(const QDateTime& now) const;
};
