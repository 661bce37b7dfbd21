/*
 * Converts collections and their items between JSON objects and structs. Required texts are
 * strict: one bad item throws through UserCollection::fromJson and ends the reading of the whole
 * collection. Dates are lenient, falling back to none or to `now`. Writing uses the keys that
 * reading expects.
 */
#include "core/collections/user_collection.h"

#include "core/catalogue/record_reader.h"

#include <QJsonArray>

namespace {

// A missing key, another kind of value and an unreadable text all give none, so a date never fails
// a record; the caller picks the substitute.
std::optional<QDateTime> isoDate(const QJsonValue& v) {
    if (!v.isString()) return std::nullopt;
    QDateTime d = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
    if (!d.isValid()) d = QDateTime::fromString(v.toString(), Qt::ISODate);
    return d.isValid() ? std::optional<QDateTime>(d) : std::nullopt;
}

// The fallback covers a missing or null field only. Another kind, such as the number 5, goes on to
// record_reader::text and throws.
QString textOr(const QJsonObject& json, QLatin1StringView key, const QString& fallback) {
    const QJsonValue v = json.value(key);
    if (v.isNull() || v.isUndefined()) return fallback;
    return record_reader::text(json, key);
}

// Keeps the milliseconds, which Qt::ISODate would drop.
QString iso(const QDateTime& d) { return d.toString(Qt::ISODateWithMs); }

} // namespace

CollectionItem CollectionItem::fromJson(const QJsonObject& json) {
    CollectionItem item;
    item.contentId = record_reader::text(json, QLatin1StringView("contentId"));
    item.title = record_reader::text(json, QLatin1StringView("title"));
    item.type = textOr(json, QLatin1StringView("type"), QStringLiteral("vod"));
    item.posterUrl = record_reader::optionalText(json, QLatin1StringView("posterUrl"));
    // Left as none when unreadable, so equality can still tell an undated item from a dated one.
    item.addedAt = isoDate(json.value(QLatin1StringView("addedAt")));
    return item;
}

QJsonObject CollectionItem::toJson(const QDateTime& now) const {
    QJsonObject o;
    o.insert(QStringLiteral("contentId"), contentId);
    o.insert(QStringLiteral("title"), title);
    o.insert(QStringLiteral("type"), type);
    // An absent poster is written as an explicit null, which optionalText reads back as none.
    o.insert(QStringLiteral("posterUrl"), posterUrl ? QJsonValue(*posterUrl) : QJsonValue());
    // The item itself stays undated; only the written form gets `now`, so reading it back gives a
    // dated item.
    o.insert(QStringLiteral("addedAt"), iso(addedAt.value_or(now)));
    return o;
}

UserCollection UserCollection::fromJson(const QJsonObject& json, const QDateTime& now) {
    UserCollection c;
    c.id = record_reader::text(json, QLatin1StringView("id"));
    c.name = record_reader::text(json, QLatin1StringView("name"));
    c.emoji = textOr(json, QLatin1StringView("emoji"), QStringLiteral("📁"));
    const QJsonValue items = json.value(QLatin1StringView("items"));
    // Missing or null means an empty collection; any other value that is not a list throws.
    if (!items.isNull() && !items.isUndefined()) {
        if (!items.isArray()) throw RecordTypeError(QLatin1StringView("items"), "a list", items);
        for (const QJsonValue& v : items.toArray()) {
            if (!v.isObject()) throw RecordTypeError(QLatin1StringView("items"), "a list of objects", v);
            c.items.append(CollectionItem::fromJson(v.toObject()));
        }
    }
    // An undated collection read at two different times gets two different creation times, and so
    // compares unequal.
    c.createdAt = isoDate(json.value(QLatin1StringView("createdAt"))).value_or(now);
    return c;
}

QJsonObject UserCollection::toJson(const QDateTime& now) const {
    QJsonArray list;
    // `now` is passed on for undated items only; the collection's own `createdAt` is written as it
    // stands.
    for (const CollectionItem& item : items) list.append(item.toJson(now));
    QJsonObject o;
    o.insert(QStringLiteral("id"), id);
    o.insert(QStringLiteral("name"), name);
    o.insert(QStringLiteral("emoji"), emoji);
    o.insert(QStringLiteral("items"), list);
    o.insert(QStringLiteral("createdAt"), iso(createdAt));
    return o;
}
