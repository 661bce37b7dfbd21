/*
 * Turns id lists into JSON text for a single bound parameter, and reads catalogue tables in pages
 * of 50. A full page leaves its last name and id in the PageKeys, and a read at the next offset
 * seeks past them; without a key it uses OFFSET. Both ways share one filter and order, or pages
 * would overlap or skip rows.
 */
#include "core/database/query_support.h"

#include "core/database/page_keys.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace query_support {

namespace {

template <class Ids>
QString jsonList(const Ids& ids) {
    QJsonArray list;
    for (const QString& id : ids) list.append(id);
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

} // namespace

QString idList(const QSet<QString>& ids) { return jsonList(ids); }
QString idList(const QStringList& ids) { return jsonList(ids); }

template <class Row>
QList<Row> pageByName(C& c, const DatabaseExecutor& executor, PageKeys& keys, int table,
                      const std::optional<QString>& categoryId, qint64 offset, const QString& ids) {
    const QByteArray name = tables::definition(table).sqlName;
    // Taken before the rows are read, so a key is filed under the generation the read began with.
    const quint64 generation = executor.writeGeneration(table);
    QByteArray where = "profile_id = krv_shown_profile('" + name + "') AND ";
    SqlArgs args;
    if (categoryId) {
        where += "category_id = ? AND ";
        args.emplace_back(*categoryId);
    }
    // An idList of no ids is "[]", not empty text: the clause is then added and excludes nothing.
    if (!ids.isEmpty()) {
        where += "category_id NOT IN (SELECT value FROM json_each(?)) AND ";
        args.emplace_back(ids);
    }
    // The \x1e mark keeps "all categories" apart from an empty category id.
    const QByteArray query = name + '\x1f' + QByteArray::number(c.catalogueProfile()) + '\x1f' +
                             (categoryId ? categoryId->toUtf8() : QByteArray("\x1e")) + '\x1f' + ids.toUtf8();
    const QByteArray select = "SELECT * FROM " + name + " WHERE " + where;
    QList<Row> rows;
    if (offset == 0) {
        rows = c.selectRows<Row>(select + "1 ORDER BY name, id LIMIT 50", args);
    } else if (const auto key = keys.find(query, offset, generation)) {
        // Values bind by position: category, excluded ids, then name and id.
        args.emplace_back(key->name);
        args.emplace_back(key->id);
        rows = c.selectRows<Row>(select + "(name, id) > (?, ?) ORDER BY name, id LIMIT 50", args);
    } else {
        args.emplace_back(offset);
        rows = c.selectRows<Row>(select + "1 ORDER BY name, id LIMIT 50 OFFSET ?", args);
    }
    // A full page at offset 100 files its last row under 150; a shorter page has no successor.
    if (rows.size() == 50) keys.remember(query, offset + 50, {rows.back().name, rows.back().id}, generation);
    return rows;
}

// The template's body is in this source, so a new Row type needs its own instantiation here.
template QList<ChannelData> pageByName(C&, const DatabaseExecutor&, PageKeys&, int, const std::optional<QString>&,
                                       qint64, const QString&);
template QList<VodItemData> pageByName(C&, const DatabaseExecutor&, PageKeys&, int, const std::optional<QString>&,
                                       qint64, const QString&);
template QList<SeriesItemData> pageByName(C&, const DatabaseExecutor&, PageKeys&, int, const std::optional<QString>&,
                                          qint64, const QString&);

} // namespace query_support
