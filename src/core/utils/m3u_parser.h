#pragma once

#include "core/utils/m3u_entry.h"

#include <QByteArrayView>
#include <QList>
#include <QStringList>
#include <QStringView>

#include <span>
#include <vector>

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

    // Where one entry lies in the bytes: its "#EXTINF:" line and its address, both trimmed. Offsets fit 32 bits:
    // a text is indexed only up to maxIndexedBytes, far above any list a provider may send.
    struct Span {
        quint32 line = 0;
        quint32 lineSize = 0;
        quint32 address = 0;
        quint32 addressSize = 0;
    };
    static constexpr qint64 maxIndexedBytes = 0xFFFFFFFF;

    // The entries' places without their fields: the groups (distinct, not empty, in order of first appearance)
    // and each entry's place among them (-1 for none or an empty one).
    struct Index {
        std::vector<Span> spans;
        std::vector<qint32> groupOf;
        QStringList groups;
    };
    // Finds the entries _parseSync would make, without making them; a longer text gives none.
    static Index _index(QByteArrayView utf8, qsizetype chunkSize = defaultChunkSize);
    // The entries at those places of the same bytes, each as _parseSync makes it.
    static QList<M3uEntry> _entriesAt(QByteArrayView utf8, std::span<const Span> spans);

    // A field of those bytes decoded as the entries' fields are.
    static QString _decode(QByteArrayView utf8Field);

    // The value of `name="..."` at its first place in the line; absent when missing or unclosed.
    static std::optional<QString> _extractAttr(QStringView line, QStringView name);

    // Trims the same characters as the playlist format's writers do, the byte-order mark included.
    static QStringView trimmed(QStringView text);
    static QByteArrayView trimmed(QByteArrayView utf8);
};
