#include "features/live/data/channel_model.h"

#include "core/catalogue/record_reader.h"
#include "core/utils/playable_schemes.h"

#include <QJsonArray>

using namespace record_reader;

namespace {

// An own id: a non-empty text or a number.
QString ownId(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (value.isDouble()) return numberText(value.toDouble());
    if (value.isString() && !value.toString().trimmed().isEmpty()) return value.toString().trimmed();
    throw RecordTypeError(key, "a number or non-empty text", value);
}

QString playable(const QString& address, const QString& key, const QJsonValue& found) {
    if (!PlayableSchemes::isAllowed(address)) throw RecordTypeError(key, "a playable address", found);
    return address;
}

// Empty text means no logo or no guide id on these kinds.
std::optional<QString> nonEmptyText(const QJsonObject& json, const QString& key) {
    auto value = optionalText(json, key);
    if (value && value->isEmpty()) return std::nullopt;
    return value;
}

} // namespace

ChannelModel ChannelModel::fromJson(const QJsonObject& json) {
    ChannelModel m;
    m.streamId = QString::number(integerOrDigits(json, QStringLiteral("stream_id")));
    m.name = text(json, QStringLiteral("name"));
    m.streamIcon = optionalText(json, QStringLiteral("stream_icon"));
    m.epgChannelId = optionalText(json, QStringLiteral("epg_channel_id"));
    m.categoryId = anyAsText(json, QStringLiteral("category_id"));
    m.num = integerOrZero(json, QStringLiteral("num"));
    m.streamUrl = optionalText(json, QStringLiteral("stream_url"));
    if (m.streamUrl) playable(*m.streamUrl, QStringLiteral("stream_url"), json.value(QStringLiteral("stream_url")));
    return m;
}

ChannelModel ChannelModel::fromStalker(const QJsonObject& json) {
    ChannelModel m;
    m.streamId = ownId(json, QStringLiteral("id"));
    m.name = text(json, QStringLiteral("name"));
    m.streamIcon = nonEmptyText(json, QStringLiteral("logo"));
    m.epgChannelId = nonEmptyText(json, QStringLiteral("xmltv_id"));
    m.categoryId = anyAsText(json, QStringLiteral("tv_genre_id"));
    m.num = 0;
    // "cmd" is what a set-top box runs: a player word, then the address ("ffrt http://...").
    const QString cmd = text(json, QStringLiteral("cmd")).trimmed();
    const qsizetype scheme = cmd.indexOf(QLatin1String("://"));
    const qsizetype start = scheme < 0 ? 0 : cmd.lastIndexOf(QLatin1Char(' '), scheme) + 1;
    m.streamUrl = playable(cmd.mid(start), QStringLiteral("cmd"), json.value(QStringLiteral("cmd")));
    return m;
}

ChannelModel ChannelModel::fromFastOgt(const QJsonObject& json) {
    ChannelModel m;
    m.streamId = ownId(json, json.contains(QStringLiteral("stream_id")) ? QStringLiteral("stream_id") : QStringLiteral("id"));
    m.name = text(json, QStringLiteral("name"));
    m.streamIcon = nonEmptyText(json, QStringLiteral("icon"));
    m.categoryId = anyAsText(json, QStringLiteral("category_id"));
    const QJsonValue urls = json.value(QStringLiteral("urls"));
    const QJsonValue first = urls.isArray() ? urls.toArray().at(0) : QJsonValue();
    if (!first.isString()) throw RecordTypeError(QStringLiteral("urls"), "a list of addresses", urls);
    m.streamUrl = playable(first.toString().trimmed(), QStringLiteral("urls"), urls);
    return m;
}

QJsonObject ChannelModel::toJson() const {
    bool numeric = false;
    const qint64 id = streamId.toLongLong(&numeric);
    QJsonObject json{{QStringLiteral("stream_id"), numeric ? QJsonValue(id) : QJsonValue(streamId)},
                     {QStringLiteral("name"), name},
                     {QStringLiteral("stream_icon"), streamIcon ? QJsonValue(*streamIcon) : QJsonValue()},
                     {QStringLiteral("epg_channel_id"), epgChannelId ? QJsonValue(*epgChannelId) : QJsonValue()},
                     {QStringLiteral("category_id"), categoryId},
                     {QStringLiteral("num"), num}};
    if (streamUrl) json.insert(QStringLiteral("stream_url"), *streamUrl);
    return json;
}
