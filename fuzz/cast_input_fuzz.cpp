// Feeds arbitrary bytes to what reads a receiver's channel and the network's mDNS answers: the frame
// reader (whole, and cut into pieces, which must read the same) and the DNS response reader with the
// receiver collector over it.

#include "platform/cast/cast_frame.h"
#include "platform/cast/cast_receiver_collector.h"
#include "platform/cast/mdns_packet.h"

#include <QByteArray>
#include <QList>

#include <cstdlib>

namespace {

struct Read {
    QList<CastEnvelope> messages;
    bool failed = false;
};

Read readFrames(const QByteArray& bytes, qsizetype piece) {
    Read out;
    CastFrameReader reader;
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        reader.append(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)));
        CastEnvelope e;
        CastFrameReader::Status s;
        while ((s = reader.next(e)) == CastFrameReader::Status::Message) out.messages << e;
        if (s == CastFrameReader::Status::Error) {
            out.failed = true;
            break;
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    const Read whole = readFrames(bytes, std::max<qsizetype>(1, bytes.size()));
    const Read pieces = readFrames(bytes, size == 0 ? 1 : 1 + data[0] % 16);
    if (whole.failed != pieces.failed || whole.messages.size() != pieces.messages.size()) std::abort();
    for (qsizetype i = 0; i < whole.messages.size(); ++i) {
        const CastEnvelope& a = whole.messages[i];
        const CastEnvelope& b = pieces.messages[i];
        if (a.payload != b.payload || a.nameSpace != b.nameSpace || a.sourceId != b.sourceId) std::abort();
        // What was read writes back to a frame that reads the same.
        CastFrameReader again;
        again.append(cast_frame::encode(a));
        CastEnvelope c;
        if (!a.binary && (again.next(c) != CastFrameReader::Status::Message || c.payload != a.payload)) std::abort();
    }

    const QList<mdns::Record> records = mdns::parseResponse(bytes);
    CastReceiverCollector collector(QStringLiteral("_googlecast._tcp.local"));
    collector.add(records);
    collector.add(records);
    const QList<CastReceiver> found = collector.receivers();
    for (qsizetype i = 0; i < found.size(); ++i) {
        if (found[i].port == 0 || found[i].host.isEmpty()) std::abort();
        for (qsizetype j = i + 1; j < found.size(); ++j)
            if (found[i] == found[j]) std::abort();
    }
    return 0;
}
