#pragma once

#include "core/utils/m3u_entry.h"

#include <QByteArrayView>
#include <QList>
#include <QStringView>

// Reads the entries of an M3U playlist. Never fails: a text that is not a playlist gives no entry.
class M3uParser {
public:
    // Texts longer than this are cut before "#EXTINF:" lines into pieces of about this size, read on the
    // pool's threads; shorter ones are read on the calling thread alone.
    static constexpr qsizetype defaultChunkSize = qsizetype(1) << 20;

    // Entries in file order, the same however the text is cut. Entries whose address has a scheme the
    // player may not open are dropped.
    static QList<M3uEntry> _parseSync(QStringView text, qsizetype chunkSize = defaultChunkSize);
    // The same from the downloaded bytes (UTF-8): skips decoding the whole playlist, only fields are decoded.
    static QList<M3uEntry> _parseSync(QByteArrayView utf8, qsizetype chunkSize = defaultChunkSize);

    // The value of `name="..."` at its first place in the line; absent when missing or unclosed.
    static std::optional<QString> _extractAttr(QStringView line, QStringView name);

    // Trims the same characters as the playlist format's writers do, the byte-order mark included.
    static QStringView trimmed(QStringView text);
    static QByteArrayView trimmed(QByteArrayView utf8);
};
