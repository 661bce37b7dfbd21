#pragma once

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QString>

#include <mutex>
#include <optional>

// Where the screens' pages by name stopped: for one page query (table, category, exclusions), the name and
// id of the last row handed out before each offset. The next page then starts from that key through the
// (name, id) index instead of counting past every row before it, so a page costs the same at any depth.
// A key is kept with the write generation of its table: after a committed write to the table, the next page
// is read by offset once more (and its key kept again). Used from the database's worker threads.
class PageKeys {
public:
    struct Key {
        QString name;
        QString id;
    };

    std::optional<Key> find(const QByteArray& query, qint64 offset, quint64 generation) const;
    void remember(const QByteArray& query, qint64 offset, Key key, quint64 generation);

private:
    struct Entry {
        Key key;
        quint64 generation;
    };
    static constexpr int kMaxQueries = 32;
    static constexpr int kMaxKeysPerQuery = 20000; // 1,000,000 rows of pages of 50

    mutable std::mutex mutex_;
    QHash<QByteArray, QHash<qint64, Entry>> keys_;
};
