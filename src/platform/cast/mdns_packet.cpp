/*
 * Builds the one-question query packet and turns a received packet into a list of records. Reader
 * walks the bytes with a single position that the header, question and record steps all advance,
 * and its number and name reads answer nullopt instead of running past the end. Records hold
 * copies, so the result does not depend on the packet's buffer, whereas a Reader only views it and
 * needs it to stay alive.
 */
#include "platform/cast/mdns_packet.h"

#include <QtEndian>

#include <optional>

namespace {

constexpr int kMaxPointerJumps = 16;
constexpr int kMaxNameLength = 255;

class Reader {
public:
    explicit Reader(QByteArrayView packet) : data_(packet) {}

    bool has(qsizetype n) const { return pos_ >= 0 && n >= 0 && pos_ + n <= data_.size(); }
    qsizetype pos() const { return pos_; }
    void skip(qsizetype n) { pos_ += n; }

    // A failed read leaves the position where it was, so once a u16 fails the ones right after it
    // fail too; parseResponse relies on this to test only the last field of a run.
    std::optional<quint16> u16() {
        if (!has(2)) return std::nullopt;
        const quint16 v = qFromBigEndian<quint16>(data_.data() + pos_);
        pos_ += 2;
        return v;
    }
    std::optional<quint32> u32() {
        if (!has(4)) return std::nullopt;
        const quint32 v = qFromBigEndian<quint32>(data_.data() + pos_);
        pos_ += 4;
        return v;
    }

    // A possibly compressed name starting at the current position; the position moves past its encoding.
    std::optional<QString> name() {
        // Set once, at the first pointer or the closing zero byte: reading goes on after the
        // name's encoding here, not after the place a pointer led to.
        std::optional<qsizetype> end;
        qsizetype at = pos_;
        qsizetype lowestStart = pos_; // a pointer must lead strictly before every place already read
        int jumps = 0;
        QByteArray out;
        while (true) {
            if (at < 0 || at >= data_.size()) return std::nullopt;
            const quint8 len = quint8(data_[at]);
            if (len == 0) {
                if (!end) end = at + 1;
                break;
            }
            if ((len & 0xC0) == 0xC0) {
                if (at + 1 >= data_.size()) return std::nullopt;
                // The low six bits and the next byte form an offset from the packet's start: C0 0C
                // gives 12, the first byte after the header. From a name at 40 that is accepted,
                // but a second pointer to 12 is refused, since 12 is not below 12.
                const qsizetype target = ((len & 0x3F) << 8) | quint8(data_[at + 1]);
                if (!end) end = at + 2;
                if (++jumps > kMaxPointerJumps || target >= lowestStart) return std::nullopt;
                lowestStart = target;
                at = target;
                continue;
            }
            if ((len & 0xC0) != 0) return std::nullopt; // reserved label kinds
            if (at + 1 + len > data_.size()) return std::nullopt;
            if (!out.isEmpty()) out.append('.');
            out.append(data_.data() + at + 1, len);
            if (out.size() > kMaxNameLength) return std::nullopt;
            at += 1 + len;
        }
        pos_ = *end;
        return QString::fromUtf8(out).toLower();
    }

    QByteArrayView view(qsizetype n) const { return data_.sliced(pos_, n); }

private:
    QByteArrayView data_;
    qsizetype pos_ = 0;
};

void writeName(QByteArray& out, const QString& name) {
    for (const QString& label : name.split(QLatin1Char('.'), Qt::SkipEmptyParts)) {
        // The two top bits of a length byte mark pointers, so 63 bytes is the most a label can
        // announce.
        const QByteArray bytes = label.toUtf8().left(63);
        out.append(char(bytes.size()));
        out.append(bytes);
    }
    out.append('\0');
}

void writeU16(QByteArray& out, quint16 v) {
    out.append(char(v >> 8));
    out.append(char(v & 0xFF));
}

// Each entry is a length byte and that many bytes: 05 then "fn=TV" gives fn -> TV. An entry
// without '=' or with an empty key is passed over, the first of two equal keys wins, and an entry
// running past the end stops the loop with the earlier ones kept.
QHash<QString, QString> readTxt(QByteArrayView rdata) {
    QHash<QString, QString> entries;
    qsizetype at = 0;
    while (at < rdata.size()) {
        const quint8 len = quint8(rdata[at]);
        if (at + 1 + len > rdata.size()) break;
        const QByteArrayView entry = rdata.sliced(at + 1, len);
        at += 1 + len;
        const qsizetype eq = entry.indexOf('=');
        if (eq <= 0) continue;
        const QString key = QString::fromUtf8(entry.first(eq)).toLower();
        if (!entries.contains(key)) entries.insert(key, QString::fromUtf8(entry.sliced(eq + 1)));
    }
    return entries;
}

} // namespace

QByteArray mdns::browseQuery(const QString& service) {
    QByteArray out;
    writeU16(out, 0); // id
    writeU16(out, 0); // flags: a standard query
    writeU16(out, 1); // one question
    writeU16(out, 0); // no answers
    writeU16(out, 0); // no authority
    writeU16(out, 0); // no additional
    writeName(out, service);
    writeU16(out, kTypePtr);
    writeU16(out, 0x8001); // class IN, unicast answer asked
    return out;
}

QList<mdns::Record> mdns::parseResponse(QByteArrayView packet) {
    QList<Record> records;
    Reader r(packet);
    const auto id = r.u16();
    const auto flags = r.u16();
    const auto questions = r.u16();
    const auto answers = r.u16();
    const auto authority = r.u16();
    const auto additional = r.u16();
    // Having read additional proves the five fields before it were read; the top flag bit marks a
    // response, so a query is dropped here.
    if (!id || !additional || !(*flags & 0x8000)) return records;
    for (int i = 0; i < *questions; ++i) {
        if (!r.name() || !r.has(4)) return records;
        r.skip(4);
    }
    const int total = int(*answers) + int(*authority) + int(*additional);
    for (int i = 0; i < total; ++i) {
        const auto name = r.name();
        const auto type = r.u16();
        const auto cls = r.u16();
        const auto ttl = r.u32();
        const auto length = r.u16();
        // ttl is tested apart from length: with three bytes left the four-byte read fails, yet the
        // two-byte one after it succeeds. type needs no test, as cls cannot be read without it.
        if (!name || !cls || !ttl || !length || !r.has(*length)) return records;
        const qsizetype rdataStart = r.pos();
        const qsizetype rdataEnd = rdataStart + *length;
        Record record;
        record.name = *name;
        record.type = *type;
        bool keep = true;
        switch (*type) {
        case kTypePtr: {
            const auto target = r.name();
            // Compression may lead the name elsewhere, but its own encoding must end inside this
            // record's data.
            if (!target || r.pos() > rdataEnd) return records;
            record.target = *target;
            break;
        }
        case kTypeSrv: {
            r.skip(4); // priority, weight
            const auto port = r.u16();
            const auto target = r.name();
            if (!port || !target || r.pos() > rdataEnd) return records;
            record.port = *port;
            record.target = *target;
            break;
        }
        case kTypeTxt: record.txt = readTxt(r.view(*length)); break;
        case kTypeA:
            if (*length != 4) return records;
            record.address = QHostAddress(qFromBigEndian<quint32>(r.view(4).data()));
            break;
        default: keep = false;
        }
        // The next record starts where the length says, whatever the data held.
        r.skip(rdataEnd - r.pos());
        if (keep) records << record;
    }
    return records;
}
