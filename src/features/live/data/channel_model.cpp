/*
 * Turns the channel records of three kinds of provider into one model, and a model back into JSON.
 * Each reader takes the id first, because the name is read with the id at hand, and checks the
 * playable address last. A field that does not fit throws RecordTypeError, so the caller gets a
 * whole model or none. The JSON written uses the keys that fromJson reads, whichever reader made
 * the model.
 */
#include "features/live/data/channel_model.h"

#include "core/catalogue/record_reader.h"
#include "core/utils/playable_schemes.h"

#include <QJsonArray>

using namespace record_reader;

namespace {

// An own id: a non-empty text or a number.
QString ownId(const RecordFields& json, QLatin1StringView key) {
    // A text is trimmed, so " 7 " becomes "7"; a missing value, null or a text of blanks ends in
    // the throw.
    const QJsonValue value = json.value(key);
    if (value.isDouble()) return numberText(value.toDouble());
    if (value.isString() && !value.toString().trimmed().isEmpty()) return value.toString().trimmed();
    throw RecordTypeError(key, "a number or non-empty text", value);
}

// `found` is the field's raw value and serves only the error: the address tested may be a piece
// cut out of it.
QString playable(const QString& address, QLatin1StringView key, const QJsonValue& found) {
    if (!PlayableSchemes::isAllowed(address)) throw RecordTypeError(key, "a playable address", found);
    return address;
}

// Empty text means no logo or no guide id on these kinds.
std::optional<QString> nonEmptyText(const RecordFields& json, QLatin1StringView key) {
    auto value = optionalText(json, key);
    if (value && value->isEmpty()) return std::nullopt;
    return value;
}

} // namespace

ChannelModel ChannelModel::fromJson(const RecordFields& json) {
    ChannelModel m;
    // The number is kept as decimal text, since the other kinds' ids may be any text and share
    // this field.
    m.streamId = QString::number(integerOrDigits(json, QLatin1StringView("stream_id")));
    m.name = shownName(json, QLatin1StringView("name"), m.streamId);
    m.streamIcon = optionalText(json, QLatin1StringView("stream_icon"));
    m.epgChannelId = optionalText(json, QLatin1StringView("epg_channel_id"));
    m.categoryId = anyAsText(json, QLatin1StringView("category_id"));
    m.num = integerOrZero(json, QLatin1StringView("num"));
    m.streamUrl = optionalText(json, QLatin1StringView("stream_url"));
    // Called only for its throw, so the result is dropped. A record without the key passes: rowFor
    // in the local data source then makes the address from the server and the id.
    if (m.streamUrl)
        playable(*m.streamUrl, QLatin1StringView("stream_url"), json.value(QLatin1StringView("stream_url")));
    return m;
}

ChannelModel ChannelModel::fromStalker(const RecordFields& json) {
    ChannelModel m;
    m.streamId = ownId(json, QLatin1StringView("id"));
    m.name = shownName(json, QLatin1StringView("name"), m.streamId);
    m.streamIcon = nonEmptyText(json, QLatin1StringView("logo"));
    m.epgChannelId = nonEmptyText(json, QLatin1StringView("xmltv_id"));
    m.categoryId = anyAsText(json, QLatin1StringView("tv_genre_id"));
    m.num = 0;
    // "cmd" is what a set-top box runs: a player word, then the address ("ffrt http://...").
    const QString cmd = text(json, QLatin1StringView("cmd")).trimmed();
    const qsizetype scheme = cmd.indexOf(QLatin1String("://"));
    const qsizetype start = scheme < 0 ? 0 : cmd.lastIndexOf(QLatin1Char(' '), scheme) + 1;
    m.streamUrl = playable(cmd.mid(start), QLatin1StringView("cmd"), json.value(QLatin1StringView("cmd")));
    return m;
}

ChannelModel ChannelModel::fromFastOgt(const RecordFields& json) {
    ChannelModel m;
    // Presence alone picks the key: a blank "stream_id" throws in ownId, and "id" is not tried.
    m.streamId = ownId(json, json.contains(QLatin1StringView("stream_id")) ? QLatin1StringView("stream_id")
                                                                           : QLatin1StringView("id"));
    m.name = shownName(json, QLatin1StringView("name"), m.streamId);
    m.streamIcon = nonEmptyText(json, QLatin1StringView("icon"));
    m.categoryId = anyAsText(json, QLatin1StringView("category_id"));
    const QJsonValue urls = json.value(QLatin1StringView("urls"));
    // at(0) of an empty array gives an undefined value, so a missing list, an empty one and a
    // first element that is no text all meet the same throw. Later addresses are not looked at.
    const QJsonValue first = urls.isArray() ? urls.toArray().at(0) : QJsonValue();
    if (!first.isString()) throw RecordTypeError(QLatin1StringView("urls"), "a list of addresses", urls);
    m.streamUrl = playable(first.toString().trimmed(), QLatin1StringView("urls"), urls);
    return m;
}

QJsonObject ChannelModel::toJson() const {
    bool numeric = false;
    // "1042" is written as the number 1042; "ab12", or digits too many for 64 bits, fail the
    // conversion and are written as text.
    const qint64 id = streamId.toLongLong(&numeric);
    QJsonObject json{{QStringLiteral("stream_id"), numeric ? QJsonValue(id) : QJsonValue(streamId)},
                     {QStringLiteral("name"), name},
                     {QStringLiteral("stream_icon"), streamIcon ? QJsonValue(*streamIcon) : QJsonValue()},
                     {QStringLiteral("epg_channel_id"), epgChannelId ? QJsonValue(*epgChannelId) : QJsonValue()},
                     {QStringLiteral("category_id"), categoryId},
                     {QStringLiteral("num"), num}};
    // An absent address leaves its key out, whereas an absent logo or guide id is written as null.
    if (streamUrl) json.insert(QStringLiteral("stream_url"), *streamUrl);
    return json;
}
