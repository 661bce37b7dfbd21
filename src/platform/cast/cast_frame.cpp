/*
 * Turns envelopes into length-prefixed protobuf frames and cuts a received byte stream back into
 * envelopes. The reader keeps a buffer and the offset of its first unread byte: append adds what
 * came in, next takes out one frame per call until it answers NeedMore. A bad length or body sets
 * failed_, after which append drops its input and next answers Error.
 */
#include "platform/cast/cast_frame.h"

#include "platform/cast/cast_message.pb.h"

#include <QtEndian>

#include <string>

QByteArray cast_frame::encode(const CastEnvelope& envelope) {
    krv::cast::CastMessage message;
    message.set_protocol_version(krv::cast::CastMessage::CASTV2_1_0);
    message.set_source_id(envelope.sourceId.toStdString());
    message.set_destination_id(envelope.destinationId.toStdString());
    message.set_namespace_(envelope.nameSpace.toStdString());
    message.set_payload_type(krv::cast::CastMessage::STRING);
    message.set_payload_utf8(envelope.payload.toStdString());
    const std::string body = message.SerializeAsString();
    QByteArray frame(4, Qt::Uninitialized);
    // The length counts the body alone: a body of 300 bytes gives 00 00 01 2C and a frame of 304
    // bytes.
    qToBigEndian(quint32(body.size()), frame.data());
    frame.append(body.data(), qsizetype(body.size()));
    return frame;
}

void CastFrameReader::append(QByteArrayView bytes) {
    if (failed_) return;
    // Drop what was read already before the buffer grows again.
    if (offset_ > 0) {
        buffer_.remove(0, offset_);
        offset_ = 0;
    }
    buffer_.append(bytes);
}

CastFrameReader::Status CastFrameReader::next(CastEnvelope& out) {
    if (failed_) return Status::Error;
    const qsizetype available = buffer_.size() - offset_;
    if (available < 4) return Status::NeedMore;
    const quint32 length = qFromBigEndian<quint32>(buffer_.constData() + offset_);
    // Judged before the body is waited for, so a bad length fails on its four bytes instead of
    // letting the buffer grow. It also keeps the cast to int below in range.
    if (length == 0 || length > cast_frame::kMaxLength) {
        failed_ = true;
        return Status::Error;
    }
    // offset_ has not moved, so a later call reads the same length again once more bytes are in.
    if (available - 4 < qsizetype(length)) return Status::NeedMore;
    krv::cast::CastMessage message;
    // Partial parse then the check: the full parse prints a complaint of its own for every bad frame.
    const bool parsed =
        message.ParsePartialFromArray(buffer_.constData() + offset_ + 4, int(length)) && message.IsInitialized();
    offset_ += 4 + qsizetype(length);
    if (!parsed) {
        failed_ = true;
        return Status::Error;
    }
    out.sourceId = QString::fromStdString(message.source_id());
    out.destinationId = QString::fromStdString(message.destination_id());
    out.nameSpace = QString::fromStdString(message.namespace_());
    out.binary = message.payload_type() == krv::cast::CastMessage::BINARY;
    out.payload = out.binary ? QByteArray() : QByteArray::fromStdString(message.payload_utf8());
    return Status::Message;
}
