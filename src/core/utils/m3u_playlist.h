#pragma once

#include "core/utils/m3u_entry.h"
#include "core/utils/m3u_parser.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <vector>

// A downloaded playlist kept as its bytes and the places of its entries in them: an entry is made only when it is
// asked for. Made whole, the entries of a large playlist weigh about two and a half times its bytes.
// Read-only once made, so several threads may read one at once.
class M3uPlaylist {
public:
    M3uPlaylist() = default;
    // Finds the entries M3uParser::_parseSync would make of these bytes (on the pool's threads for a long text).
    explicit M3uPlaylist(QByteArray utf8, qsizetype chunkSize = M3uParser::defaultChunkSize);

    qsizetype size() const { return qsizetype(index_.spans.size()); }
    bool isEmpty() const { return index_.spans.empty(); }

    // Entries [from, to), and the entries at the given positions, in that order: as _parseSync makes them.
    QList<M3uEntry> entries(qsizetype from, qsizetype to) const;
    QList<M3uEntry> entriesAt(const std::vector<qsizetype>& positions) const;

    // The distinct non-empty groups in order of first appearance, and an entry's place among them (-1: none).
    const QStringList& groups() const { return index_.groups; }
    qint32 groupOf(qsizetype entry) const { return index_.groupOf[size_t(entry)]; }

    // distinctStreamIds of the entries' addresses, without holding every address decoded at once.
    QList<quint32> streamIds() const;

private:
    QString address(qsizetype entry) const;

    QByteArray bytes_;
    M3uParser::Index index_;
};
