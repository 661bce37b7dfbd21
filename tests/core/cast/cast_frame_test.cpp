/*
 * Tests the framing of Cast messages, a four-byte big-endian length followed by the message, by
 * feeding bytes to CastFrameReader and reading its status after each step. One test checks that
 * messages survive being cut anywhere, the other tells input that is broken for good from input
 * that is merely incomplete.
 */
#include "platform/cast/cast_frame.h"

#include <QList>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Makes a prefix without a matching body: 6 gives the bytes 00 00 00 06.
QByteArray lengthPrefix(quint32 length) {
    QByteArray out(4, '\0');
    qToBigEndian(length, out.data());
    return out;
}

TEST(CastFrame, MessagesComeBackWholeHoweverTheBytesArrive) {
    const CastEnvelope a{"sender-1", "receiver-0", "urn:x-cast:com.google.cast.receiver", R"({"type":"LAUNCH"})"};
    const CastEnvelope b{"web-7", "sender-1", "urn:x-cast:com.google.cast.media", QByteArray(3000, 'x')};
    const QByteArray stream = cast_frame::encode(a) + cast_frame::encode(b);
    // One byte at a time splits even the length prefixes; the whole stream at once puts two
    // messages into a single append.
    for (qsizetype piece : {qsizetype(1), qsizetype(7), stream.size()}) {
        SCOPED_TRACE(piece);
        CastFrameReader reader;
        QList<CastEnvelope> out;
        // The last piece is shortened to what is left, as sliced may not go past the end.
        for (qsizetype at = 0; at < stream.size(); at += piece) {
            reader.append(QByteArrayView(stream).sliced(at, std::min(piece, stream.size() - at)));
            CastEnvelope e;
            while (reader.next(e) == CastFrameReader::Status::Message) out << e;
        }
        ASSERT_EQ(out.size(), 2);
        EXPECT_EQ(out[0].sourceId, "sender-1");
        EXPECT_EQ(out[0].destinationId, "receiver-0");
        EXPECT_EQ(out[0].nameSpace, a.nameSpace);
        EXPECT_EQ(out[0].payload, a.payload);
        EXPECT_EQ(out[1].payload, b.payload);
        EXPECT_FALSE(reader.failed());
    }
}

TEST(CastFrame, BrokenFramesEndTheStreamAndCutOnesWait) {
    const QByteArray good = cast_frame::encode(CastEnvelope{"a", "b", "urn:x-cast:x", "{}"});
    struct Case {
        const char* name;
        QByteArray bytes;
        CastFrameReader::Status expected;
    };
    // A length beyond the limit is an error as soon as the prefix is read, without waiting for a
    // body. 0xFFFFFFF0 would be -16 as a signed number and slip under an upper limit. A missing
    // last byte or an incomplete prefix only means waiting.
    const Case cases[] = {
        {"zero length", lengthPrefix(0) + good, CastFrameReader::Status::Error},
        {"just over 64 KiB", lengthPrefix(64 * 1024 + 1), CastFrameReader::Status::Error},
        {"near 4 GiB", lengthPrefix(0xFFFFFFF0u) + "abc", CastFrameReader::Status::Error},
        {"not a message", lengthPrefix(6) + QByteArray::fromHex("ffffffffffff"), CastFrameReader::Status::Error},
        {"fields missing", lengthPrefix(3) + QByteArray::fromHex("120161"), CastFrameReader::Status::Error},
        {"cut short", good.left(good.size() - 1), CastFrameReader::Status::NeedMore},
        {"length cut short", good.left(3), CastFrameReader::Status::NeedMore},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CastFrameReader reader;
        reader.append(c.bytes);
        CastEnvelope e;
        EXPECT_EQ(reader.next(e), c.expected);
        if (c.expected == CastFrameReader::Status::Error) {
            // Final: what follows is never read as a frame.
            reader.append(good);
            EXPECT_EQ(reader.next(e), CastFrameReader::Status::Error);
        }
    }
}

} // namespace
