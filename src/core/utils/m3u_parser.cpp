#include "core/utils/m3u_parser.h"

#include "core/utils/playable_schemes.h"

#include <QHash>
#include <QtConcurrent/QtConcurrentMap>

#include <cstring>
#include <utility>
#include <vector>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

// White space as the playlist tools count it: ASCII blanks, Unicode spaces and the byte-order mark,
// so a playlist saved with a BOM still starts with "#EXTM3U".
inline bool isBlank(char32_t c) {
    if (c == 0x20 || (c >= 0x09 && c <= 0x0D)) return true;
    if (c < 0x85) return false;
    return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
           c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

inline bool isContinuation(uchar b) { return (b & 0xC0) == 0x80; }

// Length of the UTF-8 blank at `at` (reading forwards), or 0.
inline int blankAt(QByteArrayView s, qsizetype at) {
    const uchar b0 = uchar(s[at]);
    if (b0 < 0x80) return isBlank(b0) ? 1 : 0;
    if (b0 == 0xC2 && at + 1 < s.size()) {
        const uchar b1 = uchar(s[at + 1]);
        return b1 == 0x85 || b1 == 0xA0 ? 2 : 0;
    }
    if ((b0 == 0xE1 || b0 == 0xE2 || b0 == 0xE3 || b0 == 0xEF) && at + 2 < s.size()) {
        const uchar b1 = uchar(s[at + 1]);
        const uchar b2 = uchar(s[at + 2]);
        if (!isContinuation(b1) || !isContinuation(b2)) return 0;
        const char32_t c = (char32_t(b0 & 0x0F) << 12) | (char32_t(b1 & 0x3F) << 6) | char32_t(b2 & 0x3F);
        return isBlank(c) ? 3 : 0;
    }
    return 0;
}

// Length of the UTF-8 blank that ends just before `end`, or 0.
inline int blankBefore(QByteArrayView s, qsizetype end) {
    const uchar last = uchar(s[end - 1]);
    if (last < 0x80) return isBlank(last) ? 1 : 0;
    if (end >= 2 && blankAt(s, end - 2) == 2) return 2;
    if (end >= 3 && blankAt(s, end - 3) == 3) return 3;
    return 0;
}

inline QString toQString(QStringView v) { return v.toString(); }
// A field is decoded as a piece of the decoded playlist would read: QString::fromUtf8 drops a byte-order mark
// at the start of what it decodes, which inside a line is a character of the value.
inline QString toQString(QByteArrayView v) {
    static constexpr QByteArrayView bom = "\xEF\xBB\xBF";
    qsizetype marks = 0;
    while (v.sliced(marks * 3).startsWith(bom)) ++marks;
    if (marks == 0) return QString::fromUtf8(v);
    return QString(marks, QChar(0xFEFF)) + QString::fromUtf8(v.sliced(marks * 3));
}

// Maps the pages of fresh memory about to be written in one call. Touched one by one they cost a page
// fault each, and on a virtual machine those faults took longer than the parse itself.
void prefault(const void* begin, qsizetype bytes) {
#if defined(Q_OS_LINUX) && defined(MADV_POPULATE_WRITE)
    static const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t from = reinterpret_cast<uintptr_t>(begin) & ~(page - 1);
    const uintptr_t to = (reinterpret_cast<uintptr_t>(begin) + uintptr_t(bytes)) & ~(page - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#else
    Q_UNUSED(begin);
    Q_UNUSED(bytes);
#endif
}

// The decoded fields of one piece of a playlist, packed into large shared buffers: a 300,000-entry list
// otherwise costs a million and a half small allocations. Each field is a QString that points into a
// buffer and holds a reference to it, so a buffer lives until the last of its strings is gone; each
// string ends with a 0 like any other. Fields that are not plain ASCII are decoded on their own.
class FieldStore {
public:
    explicit FieldStore(qsizetype blockUnits) : blockUnits_(qMax<qsizetype>(blockUnits, 1024)) {}

    QString add(QByteArrayView field) {
        const qsizetype n = field.size();
        if (n == 0) return toQString(field);
        char16_t* out = reserve(n + 1);
        const auto* in = reinterpret_cast<const uchar*>(field.data());
        uchar high = 0;
        for (qsizetype i = 0; i < n; ++i) {
            out[i] = in[i];
            high |= in[i];
        }
        if (high & 0x80) return toQString(field);
        return commit(out, n);
    }

    QString add(QStringView field) {
        const qsizetype n = field.size();
        if (n == 0) return toQString(field);
        char16_t* out = reserve(n + 1);
        std::memcpy(out, field.utf16(), size_t(n) * sizeof(char16_t));
        return commit(out, n);
    }

private:
    char16_t* reserve(qsizetype units) {
        if (used_ + units > capacity_) {
            capacity_ = qMax(blockUnits_, units);
            block_ = QStringPrivate(QTypedArrayData<char16_t>::allocate(capacity_));
            used_ = 0;
            mapped_ = 0;
        }
        if (used_ + units > mapped_) {
            const qsizetype upTo = qMin(capacity_, used_ + units + mapAhead);
            prefault(block_.data() + mapped_, (upTo - mapped_) * qsizetype(sizeof(char16_t)));
            mapped_ = upTo;
        }
        return block_.data() + used_;
    }

    QString commit(char16_t* out, qsizetype n) {
        out[n] = 0;
        used_ += n + 1;
        block_.d_ptr()->ref();
        return QString(QStringPrivate(block_.d_ptr(), out, n));
    }

    static constexpr qsizetype mapAhead = 64 * 1024;
    const qsizetype blockUnits_;
    QStringPrivate block_; // our own reference to the current buffer
    qsizetype capacity_ = 0;
    qsizetype used_ = 0;
    qsizetype mapped_ = 0;
};

template <typename View>
struct Tokens;
template <>
struct Tokens<QStringView> {
    static constexpr QStringView header = u"#EXTM3U";
    static constexpr QStringView extinf = u"#EXTINF:";
    static constexpr QStringView entryStart = u"\n#EXTINF:";
    static constexpr char16_t lineBreak = u'\n';
    static constexpr char16_t comma = u',';
    static constexpr char16_t hash = u'#';
    static constexpr char16_t quote = u'"';
    static constexpr char16_t equals = u'=';
    static constexpr QStringView tvgId = u"tvg-id";
    static constexpr QStringView tvgName = u"tvg-name";
    static constexpr QStringView tvgLogo = u"tvg-logo";
    static constexpr QStringView groupTitle = u"group-title";
};
template <>
struct Tokens<QByteArrayView> {
    static constexpr QByteArrayView header = "#EXTM3U";
    static constexpr QByteArrayView extinf = "#EXTINF:";
    static constexpr QByteArrayView entryStart = "\n#EXTINF:";
    static constexpr char lineBreak = '\n';
    static constexpr char comma = ',';
    static constexpr char hash = '#';
    static constexpr char quote = '"';
    static constexpr char equals = '=';
    static constexpr QByteArrayView tvgId = "tvg-id";
    static constexpr QByteArrayView tvgName = "tvg-name";
    static constexpr QByteArrayView tvgLogo = "tvg-logo";
    static constexpr QByteArrayView groupTitle = "group-title";
};

template <typename View>
std::optional<View> extractAttrView(View line, View name) {
    qsizetype from = 0;
    while (true) {
        const qsizetype at = line.indexOf(name, from);
        if (at < 0) return std::nullopt;
        const qsizetype open = at + name.size();
        if (open + 1 < line.size() && line[open] == Tokens<View>::equals && line[open + 1] == Tokens<View>::quote) {
            const qsizetype close = line.indexOf(Tokens<View>::quote, open + 2);
            // Without a closing quote no later place can match either.
            if (close < 0) return std::nullopt;
            return line.sliced(open + 2, close - open - 2);
        }
        from = at + 1;
    }
}

// The four attributes of an "#EXTINF:" line, as views into it.
template <typename View>
struct Attrs {
    std::optional<View> tvgId;
    std::optional<View> tvgName;
    std::optional<View> logo;
    std::optional<View> group;
};

// Gives what extractAttrView gives for each of the four names, in one walk over the line's quotes instead of
// four searches: the first `="` preceded by a name is that name's place. No name ends another, so a place
// belongs to one name at most.
template <typename View>
Attrs<View> extractAttrs(View line) {
    using T = Tokens<View>;
    Attrs<View> attrs;
    const View names[4] = {T::tvgId, T::tvgName, T::tvgLogo, T::groupTitle};
    std::optional<View>* const values[4] = {&attrs.tvgId, &attrs.tvgName, &attrs.logo, &attrs.group};
    bool placed[4] = {};
    int left = 4;
    qsizetype quote = line.indexOf(T::quote);
    while (quote >= 0 && left > 0) {
        const qsizetype next = line.indexOf(T::quote, quote + 1);
        if (quote > 0 && line[quote - 1] == T::equals) {
            const qsizetype nameEnd = quote - 1;
            for (int k = 0; k < 4; ++k) {
                const qsizetype n = names[k].size();
                if (placed[k] || nameEnd < n || line.sliced(nameEnd - n, n) != names[k]) continue;
                placed[k] = true;
                --left;
                // Unclosed: this one is absent, and with no quote left no other can be placed.
                if (next < 0) return attrs;
                *values[k] = line.sliced(quote + 1, next - quote - 1);
                break;
            }
        }
        quote = next;
    }
    return attrs;
}

template <typename View>
std::optional<QString> extractAttr(View line, View name) {
    const std::optional<View> value = extractAttrView(line, name);
    if (!value) return std::nullopt;
    return toQString(*value);
}

// What an "#EXTINF:" line leaves pending for the address line that follows it.
template <typename View>
struct Pending {
    std::optional<View> name; // absent: the line had no comma
    Attrs<View> attrs;
};

template <typename View>
Pending<View> pendingOf(View extinfLine) {
    Pending<View> values;
    values.attrs = extractAttrs(extinfLine);
    const qsizetype comma = extinfLine.lastIndexOf(Tokens<View>::comma);
    if (comma >= 0) values.name = M3uParser::trimmed(extinfLine.sliced(comma + 1));
    return values;
}

// Walks the lines of a piece of a playlist that starts at a line start and calls
// `onEntry(pending, extinfLine, address)` for each entry it makes, the lines trimmed. Pending values are kept as
// views, read only when `withFields`.
template <bool withFields, typename View, typename OnEntry>
void walk(View text, OnEntry&& onEntry) {
    using T = Tokens<View>;
    bool pending = false;
    Pending<View> values;
    View extinfLine;
    qsizetype pos = 0;
    const qsizetype size = text.size();
    while (pos <= size) {
        qsizetype lineEnd = text.indexOf(T::lineBreak, pos);
        if (lineEnd < 0) lineEnd = size;
        const View line = M3uParser::trimmed(text.sliced(pos, lineEnd - pos));
        pos = lineEnd + 1;
        if (line.isEmpty()) continue;

        if (line[0] == T::hash) {
            if (!line.startsWith(T::extinf)) continue;
            pending = true;
            extinfLine = line;
            if constexpr (withFields) values = pendingOf(line);
            continue;
        }

        if (pending && PlayableSchemes::isAllowed(line)) onEntry(std::as_const(values), extinfLine, line);
        pending = false;
    }
}

// Makes entries from their pending values and addresses, the fields of all of them packed together.
template <typename View>
class EntryMaker {
public:
    explicit EntryMaker(qsizetype textSize) : store_(textSize) {}

    M3uEntry make(const Pending<View>& p, View address) {
        return M3uEntry{p.name ? store_.add(*p.name) : QStringLiteral("Inconnu"),
                        store_.add(address),
                        field(p.attrs.logo),
                        sharedGroup(p.attrs.group),
                        field(p.attrs.tvgId),
                        field(p.attrs.tvgName)};
    }

private:
    std::optional<QString> field(const std::optional<View>& v) {
        if (!v) return std::nullopt;
        return store_.add(*v);
    }
    // Most entries share a handful of groups: one shared string per group saves an allocation per entry.
    std::optional<QString> sharedGroup(const std::optional<View>& raw) {
        if (!raw) return std::nullopt;
        auto it = groups_.constFind(*raw);
        if (it == groups_.constEnd()) it = groups_.insert(*raw, toQString(*raw));
        return *it;
    }

    FieldStore store_;
    QHash<View, QString> groups_;
};

// Builds the entries of one piece in place, from `at` on; gives how many.
template <typename View>
qsizetype buildEntries(View text, M3uEntry* const at) {
    qsizetype built = 0;
    EntryMaker<View> maker(text.size());
    walk<true>(
        text, [&](const Pending<View>& p, View, View address) { new (at + built++) M3uEntry(maker.make(p, address)); });
    return built;
}

template <typename View>
struct Chunk {
    View text;
    qsizetype count = 0;
    qsizetype offset = 0;
};

// Cuts the text just before lines that start with "#EXTINF:". Such a line sets every pending value, so
// nothing read before it matters after it, and each piece reads exactly as it does inside the whole text.
template <typename View>
std::vector<Chunk<View>> cut(View text, qsizetype chunkSize) {
    std::vector<Chunk<View>> chunks;
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = text.size();
        if (end - start > chunkSize) {
            const qsizetype at = text.indexOf(Tokens<View>::entryStart, start + chunkSize - 1);
            if (at >= 0) end = at + 1;
        }
        chunks.push_back({text.sliced(start, end - start)});
        start = end;
    }
    return chunks;
}

// Runs `work` on every chunk, on the pool's threads and this one when there is more than one.
template <typename Item, typename Work>
void forEachChunk(std::vector<Item>& chunks, Work work) {
    if (chunks.size() == 1) {
        work(chunks.front());
        return;
    }
    QtConcurrent::blockingMap(chunks, work);
}

template <typename View>
QList<M3uEntry> parse(View text, qsizetype chunkSize) {
    using T = Tokens<View>;
    const qsizetype firstBreak = text.indexOf(T::lineBreak);
    const View firstLine = firstBreak < 0 ? text : text.first(firstBreak);
    if (!M3uParser::trimmed(firstLine).startsWith(T::header)) return {};

    std::vector<Chunk<View>> chunks = cut(text, qMax<qsizetype>(chunkSize, 1));
    // A first walk counts each piece's entries, so that every piece can build its own straight into the
    // list: the list's memory is then first touched by many threads, and no piece's list is copied.
    forEachChunk(chunks, [](Chunk<View>& chunk) {
        walk<false>(chunk.text, [&chunk](const Pending<View>&, View, View) { ++chunk.count; });
    });
    qsizetype total = 0;
    for (Chunk<View>& chunk : chunks) {
        chunk.offset = total;
        total += chunk.count;
    }
    if (total == 0) return {};

    QArrayDataPointer<M3uEntry> list(QTypedArrayData<M3uEntry>::allocate(total));
    M3uEntry* const base = list.data();
    forEachChunk(chunks, [base](Chunk<View>& chunk) {
        prefault(base + chunk.offset, chunk.count * qsizetype(sizeof(M3uEntry)));
        [[maybe_unused]] const qsizetype built = buildEntries(chunk.text, base + chunk.offset);
        Q_ASSERT(built == chunk.count);
    });
    list.size = total;
    return QList<M3uEntry>(list);
}

// The places of one piece's entries, and its groups as views into it (the first of each in the piece).
struct IndexedChunk {
    QByteArrayView text;
    std::vector<M3uParser::Span> spans;
    std::vector<qint32> groupOf; // into `groups`, -1 for none
    QList<QByteArrayView> groups;
};

void indexChunk(QByteArrayView whole, IndexedChunk& chunk) {
    QHash<QByteArrayView, qint32> known;
    const auto offset = [&whole](QByteArrayView part) { return quint32(part.data() - whole.data()); };
    walk<false>(chunk.text, [&](const Pending<QByteArrayView>&, QByteArrayView line, QByteArrayView address) {
        chunk.spans.push_back({offset(line), quint32(line.size()), offset(address), quint32(address.size())});
        const std::optional<QByteArrayView> group = extractAttrs(line).group;
        if (!group || group->isEmpty()) {
            chunk.groupOf.push_back(-1);
            return;
        }
        auto it = known.constFind(*group);
        if (it == known.constEnd()) {
            it = known.insert(*group, qint32(chunk.groups.size()));
            chunk.groups.append(*group);
        }
        chunk.groupOf.push_back(*it);
    });
}

} // namespace

M3uParser::Index M3uParser::_index(QByteArrayView utf8, qsizetype chunkSize) {
    using T = Tokens<QByteArrayView>;
    Index out;
    if (qint64(utf8.size()) > maxIndexedBytes) return out;
    const qsizetype firstBreak = utf8.indexOf(T::lineBreak);
    if (!trimmed(firstBreak < 0 ? utf8 : utf8.first(firstBreak)).startsWith(T::header)) return out;

    std::vector<IndexedChunk> chunks;
    for (const Chunk<QByteArrayView>& piece : cut(utf8, qMax<qsizetype>(chunkSize, 1)))
        chunks.push_back({piece.text, {}, {}, {}});
    forEachChunk(chunks, [utf8](IndexedChunk& chunk) { indexChunk(utf8, chunk); });

    qsizetype total = 0;
    for (const IndexedChunk& chunk : chunks) total += qsizetype(chunk.spans.size());
    out.spans.reserve(size_t(total));
    out.groupOf.reserve(size_t(total));
    // Groups are told apart by their decoded text, as the entries' groups are: two byte sequences that decode
    // alike (invalid UTF-8) are one group.
    QHash<QString, qint32> groupIndex;
    for (const IndexedChunk& chunk : chunks) {
        std::vector<qint32> global(size_t(chunk.groups.size()));
        for (qsizetype k = 0; k < chunk.groups.size(); ++k) {
            const QString name = toQString(chunk.groups[k]);
            auto it = groupIndex.constFind(name);
            if (it == groupIndex.constEnd()) {
                it = groupIndex.insert(name, qint32(out.groups.size()));
                out.groups.append(name);
            }
            global[size_t(k)] = *it;
        }
        out.spans.insert(out.spans.end(), chunk.spans.begin(), chunk.spans.end());
        for (const qint32 g : chunk.groupOf) out.groupOf.push_back(g < 0 ? -1 : global[size_t(g)]);
    }
    return out;
}

QList<M3uEntry> M3uParser::_entriesAt(QByteArrayView utf8, std::span<const Span> spans) {
    qsizetype bytes = 0;
    for (const Span& span : spans) bytes += qsizetype(span.lineSize) + qsizetype(span.addressSize);
    EntryMaker<QByteArrayView> maker(bytes);
    QList<M3uEntry> out;
    out.reserve(qsizetype(spans.size()));
    for (const Span& span : spans) {
        const QByteArrayView line = utf8.sliced(span.line, span.lineSize);
        out.append(maker.make(pendingOf(line), utf8.sliced(span.address, span.addressSize)));
    }
    return out;
}

QString M3uParser::_decode(QByteArrayView utf8Field) { return toQString(utf8Field); }

QStringView M3uParser::trimmed(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin].unicode())) ++begin;
    while (end > begin && isBlank(text[end - 1].unicode())) --end;
    return text.sliced(begin, end - begin);
}

QByteArrayView M3uParser::trimmed(QByteArrayView utf8) {
    qsizetype begin = 0;
    qsizetype end = utf8.size();
    while (begin < end) {
        const int n = blankAt(utf8, begin);
        if (n == 0) break;
        begin += n;
    }
    while (end > begin) {
        const int n = blankBefore(utf8.first(end), end);
        if (n == 0 || end - n < begin) break;
        end -= n;
    }
    return utf8.sliced(begin, end - begin);
}

std::optional<QString> M3uParser::_extractAttr(QStringView line, QStringView name) { return extractAttr(line, name); }

QList<M3uEntry> M3uParser::_parseSync(QStringView text, qsizetype chunkSize) { return parse(text, chunkSize); }

QList<M3uEntry> M3uParser::_parseSync(QByteArrayView utf8, qsizetype chunkSize) { return parse(utf8, chunkSize); }
