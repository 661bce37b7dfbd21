/*
 * Converts a BackupData to JSON text and back. Writing goes through an ordered writer, which fixes
 * the member order; reading goes through a strict parser and then a type check for each known
 * member. A failed check ends in refuse(), which throws, so a caller gets a complete BackupData or
 * none. Both directions share the key constants, and top-level keys other than these are ignored
 * on reading.
 */
#include "core/backup/backup_data.h"

#include "core/backup/backup_exception.h"
#include "core/utils/ordered_json_writer.h"
#include "core/utils/strict_json_reader.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QVariant>

#include <cmath>

namespace {

const QString kVersion = QStringLiteral("version");
const QString kCreatedAt = QStringLiteral("createdAt");
const QString kChannels = QStringLiteral("favoriteChannelIds");
const QString kVod = QStringLiteral("favoriteVodIds");
const QString kSeries = QStringLiteral("favoriteSeriesIds");
const QString kRatings = QStringLiteral("userRatings");
const QString kHidden = QStringLiteral("hiddenCategoryIds");
const QString kPreferences = QStringLiteral("preferences");

[[noreturn]] void refuse(const QString& why) {
    throw BackupException(QStringLiteral("Fichier de backup invalide : ") + why);
}
[[noreturn]] void wrongType(const QString& key) { refuse(QStringLiteral("« %1 » n'a pas le type attendu").arg(key)); }

// Absent and null both read as "not given".
bool given(const QJsonValue& value) { return !value.isUndefined() && !value.isNull(); }

QStringList texts(const QJsonObject& root, const QString& key) {
    const QJsonValue value = root.value(key);
    if (!given(value)) return {};
    if (!value.isArray()) wrongType(key);
    QStringList out;
    const QJsonArray array = value.toArray();
    out.reserve(array.size());
    for (const QJsonValue& element : array) {
        // One element of another type refuses the whole document; it is not dropped from the list.
        if (!element.isString()) wrongType(key);
        out << element.toString();
    }
    return out;
}

// An absent section comes back as an empty object, so the loops over it in fromJson() simply add
// nothing.
QJsonObject object(const QJsonObject& root, const QString& key) {
    const QJsonValue value = root.value(key);
    if (!given(value)) return {};
    if (!value.isObject()) wrongType(key);
    return value.toObject();
}

void writeRating(OrderedJsonWriter& out, double rating) {
    // Ratings are whole numbers when the app writes them; an edited value is carried as it was read.
    if (std::trunc(rating) == rating && std::fabs(rating) < 9.0e15) out.value(qint64(rating));
    else out.value(rating);
}

} // namespace

QByteArray BackupData::toJson() const {
    OrderedJsonWriter out(2);
    out.beginObject();
    out.key(kVersion).value(version);
    out.key(kCreatedAt).value(createdAt);
    out.key(kChannels).value(favoriteChannelIds);
    out.key(kVod).value(favoriteVodIds);
    out.key(kSeries).value(favoriteSeriesIds);
    out.key(kRatings).beginObject();
    for (const auto& [key, rating] : userRatings) writeRating(out.key(key), rating);
    out.endObject();
    out.key(kHidden).value(hiddenCategoryIds);
    out.key(kPreferences).beginObject();
    for (const auto& [key, value] : preferences) out.key(key).value(value);
    out.endObject();
    out.endObject();
    return out.toUtf8();
}

BackupData BackupData::fromJson(QByteArrayView text) {
    StrictJson::Failure failure{};
    const auto parsed = StrictJson::readObject(text, &failure);
    if (!parsed) {
        // Each case ends in refuse(), which does not return, so no break is needed. A new Failure
        // value needs its own case here, or control would go on to dereference the empty result.
        switch (failure) {
        case StrictJson::Failure::notJson: refuse(QStringLiteral("le texte n'est pas du JSON"));
        case StrictJson::Failure::notObject: refuse(QStringLiteral("un objet JSON est attendu"));
        case StrictJson::Failure::duplicateKey: refuse(QStringLiteral("une clé y figure deux fois"));
        }
    }
    const QJsonObject& root = *parsed;
    BackupData data;

    const QJsonValue version = root.value(kVersion);
    if (given(version)) {
        // toVariant() gives LongLong only for a number held as an integer, so 1.5 or the text "1"
        // is refused.
        if (version.toVariant().typeId() != QMetaType::LongLong) wrongType(kVersion);
        data.version = version.toInteger();
    }
    const QJsonValue createdAt = root.value(kCreatedAt);
    if (given(createdAt)) {
        if (!createdAt.isString()) wrongType(kCreatedAt);
        data.createdAt = createdAt.toString();
    }
    data.favoriteChannelIds = texts(root, kChannels);
    data.favoriteVodIds = texts(root, kVod);
    data.favoriteSeriesIds = texts(root, kSeries);
    const QJsonObject ratings = object(root, kRatings);
    // QJsonObject iterates sorted by key, so the entries come out in that order whatever their
    // order in the file.
    for (auto it = ratings.begin(); it != ratings.end(); ++it) {
        if (!it.value().isDouble()) wrongType(kRatings);
        data.userRatings.append({it.key(), it.value().toDouble()});
    }
    data.hiddenCategoryIds = texts(root, kHidden);
    const QJsonObject preferences = object(root, kPreferences);
    for (auto it = preferences.begin(); it != preferences.end(); ++it) data.preferences.append({it.key(), it.value()});
    return data;
}
