#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

class RecordFields;

// A provider's record of one live stream.
//
// An Xtream Codes stream has a numeric id, and its address is built from the profile's server; the
// other kinds hand out their own id and their own playable address (`streamUrl`), which is stored instead.
struct ChannelModel {
    QString streamId; // decimal text for a numeric id
    QString name;
    std::optional<QString> streamIcon;
    std::optional<QString> epgChannelId;
    QString categoryId;
    qint64 num = 0;
    std::optional<QString> streamUrl;

    bool operator==(const ChannelModel&) const = default;

    // The Xtream Codes keys, also those of the playlist's maps. "stream_id": a number (truncated) or a
    // text of digits; "name": text; "stream_icon", "epg_channel_id" and "stream_url": text when present;
    // "category_id": any value as text (missing: ""); "num": a number (missing: 0). Throws RecordTypeError.
    static ChannelModel fromJson(const RecordFields& json);
    // A portal channel: "id", "name", "logo", "tv_genre_id", "xmltv_id", and the address in "cmd" (the
    // player word before it, such as "ffmpeg ", is dropped). A channel without a playable address fails.
    static ChannelModel fromStalker(const RecordFields& json);
    // A FastOGT channel: "stream_id" (else "id"), "name", "icon", "category_id", and the first address of
    // "urls". A channel without a playable address fails.
    static ChannelModel fromFastOgt(const RecordFields& json);

    QJsonObject toJson() const;
};
// Only Qt values and optionals of them: a growing list of hundreds of thousands moves them by their bytes.
Q_DECLARE_TYPEINFO(ChannelModel, Q_RELOCATABLE_TYPE);
