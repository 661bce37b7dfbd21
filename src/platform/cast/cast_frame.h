#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// One message of a receiver's channel, without the protobuf types (they stay in the .cpp).
struct CastEnvelope {
    QString sourceId;
    QString destinationId;
    QString nameSpace;
    QByteArray payload; // UTF-8 JSON text; empty for a binary payload, which nothing here reads
    bool binary = false;
};

namespace cast_frame {
// A receiver's messages are a few KiB; a length beyond this is a broken or hostile peer.
inline constexpr quint32 kMaxLength = 64 * 1024;

// Four bytes of big-endian length, then the serialized message.
QByteArray encode(const CastEnvelope& envelope);
} // namespace cast_frame

// Cuts a byte stream into messages. Any fault (a length of zero or over kMaxLength, bytes that are not a
// whole message) is final: the channel cannot find the next frame boundary again and must be closed.
class CastFrameReader {
public:
    enum class Status { Message, NeedMore, Error };

    void append(QByteArrayView bytes);
    Status next(CastEnvelope& out);
    bool failed() const { return failed_; }

private:
    QByteArray buffer_;
    qsizetype offset_ = 0;
    bool failed_ = false;
};
