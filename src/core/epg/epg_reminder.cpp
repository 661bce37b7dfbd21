/*
 * Derives a reminder's id and firing time, and converts the reminder to and from its stored JSON
 * object. Reading is strict: one unusable member rejects the whole record, so a caller gets either
 * a complete reminder or none. The id is read back as stored and is not derived again from the
 * channel and start.
 */
#include "core/epg/epg_reminder.h"

#include "core/epg/local_time_text.h"

#include <algorithm>

namespace {

// None for a missing, null or non-string member; an empty string passes.
std::optional<QString> requiredText(const QJsonObject& json, QLatin1StringView key) {
    const QJsonValue v = json.value(key);
    if (!v.isString()) return std::nullopt;
    return v.toString();
}

bool absent(const QJsonValue& v) { return v.isUndefined() || v.isNull(); }

} // namespace

QString EpgReminder::idFor(const QString& channelId, const QDateTime& startTime) {
    // Channel "c1" starting at 1700000000000 ms gives "c1_1700000000000". The same start written
    // in another time zone gives the same id, while a moved start gives a new one.
    return channelId + QLatin1Char('_') + QString::number(startTime.toMSecsSinceEpoch());
}

QDateTime EpgReminder::fireAt() const {
    // Any larger span reaches past every instant a stored time can hold; the clamp keeps the sum in range.
    const qint64 minutes = std::clamp<qint64>(minutesBefore, -10'000'000'000LL, 10'000'000'000LL);
    // With 5 minutes, 300,000 ms are subtracted, so a 20:00 start fires from 19:55. A negative
    // lead falls after the start.
    return QDateTime::fromMSecsSinceEpoch(startTime.toMSecsSinceEpoch() - minutes * 60'000);
}

QJsonObject EpgReminder::toJson() const {
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("channelId"), channelId},
        {QStringLiteral("channelName"), channelName},
        {QStringLiteral("programTitle"), programTitle},
        {QStringLiteral("startTime"), local_time_text::format(startTime)},
        {QStringLiteral("endTime"), local_time_text::format(endTime)},
        {QStringLiteral("minutesBefore"), minutesBefore},
        {QStringLiteral("fired"), fired},
    };
}

std::optional<EpgReminder> EpgReminder::fromJson(const QJsonObject& json) {
    EpgReminder r;
    const auto id = requiredText(json, QLatin1StringView("id"));
    const auto channelId = requiredText(json, QLatin1StringView("channelId"));
    const auto title = requiredText(json, QLatin1StringView("programTitle"));
    const auto start = requiredText(json, QLatin1StringView("startTime"));
    const auto end = requiredText(json, QLatin1StringView("endTime"));
    if (!id || !channelId || !title || !start || !end) return std::nullopt;
    const auto startTime = local_time_text::parse(*start);
    const auto endTime = local_time_text::parse(*end);
    if (!startTime || !endTime) return std::nullopt;

    const QJsonValue name = json.value(QLatin1StringView("channelName"));
    if (!absent(name) && !name.isString()) return std::nullopt;
    const QJsonValue minutes = json.value(QLatin1StringView("minutesBefore"));
    // Whole numbers only: 5 is accepted, while 5.5 and the text "5" reject the record.
    if (!absent(minutes) && !(minutes.isDouble() && minutes.toVariant().typeId() == QMetaType::LongLong))
        return std::nullopt;
    const QJsonValue fired = json.value(QLatin1StringView("fired"));
    if (!absent(fired) && !fired.isBool()) return std::nullopt;

    r.id = *id;
    r.channelId = *channelId;
    r.channelName = name.toString();
    r.programTitle = *title;
    r.startTime = *startTime;
    r.endTime = *endTime;
    // A null would read as 0 minutes here, so absence is tested first to get the default of 5.
    r.minutesBefore = absent(minutes) ? kDefaultMinutesBefore : minutes.toInteger();
    r.fired = fired.toBool(false);
    return r;
}
