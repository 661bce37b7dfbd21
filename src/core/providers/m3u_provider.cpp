#include "core/providers/m3u_provider.h"

#include "core/catalogue/answer_ceiling.h"
#include "core/errors/invalid_answer_exception.h"
#include "core/network/http_client.h"
#include "core/utils/m3u_parser.h"
#include "core/utils/string_hash.h"

#include <QHash>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>

namespace {

struct Parsed {
    QList<M3uEntry> entries;
    QJsonArray categories;
};

} // namespace

M3uProvider::M3uProvider(std::shared_ptr<HttpClient> http, QString url)
    : http_(std::move(http)), url_(std::move(url)) {}

QJsonArray M3uProvider::buildCategories(const QList<M3uEntry>& entries) {
    QJsonArray categories;
    QSet<QString> seen;
    for (const M3uEntry& entry : entries) {
        if (!entry.group || entry.group->isEmpty() || seen.contains(*entry.group)) continue;
        seen.insert(*entry.group);
        categories.append(QJsonObject{{QStringLiteral("category_id"), QString::number(categories.size())},
                                      {QStringLiteral("category_name"), *entry.group},
                                      {QStringLiteral("parent_id"), 0}});
    }
    return categories;
}

void M3uProvider::forEachStream(const QList<M3uEntry>& entries, const QJsonArray& categories,
                                const std::optional<QString>& categoryId, const StreamVisitor& visit) {
    QHash<QString, QString> idOfGroup;
    idOfGroup.reserve(categories.size());
    for (const QJsonValue& c : categories) {
        const QJsonObject o = c.toObject();
        idOfGroup.insert(o.value(QStringLiteral("category_name")).toString(),
                         o.value(QStringLiteral("category_id")).toString());
    }
    std::optional<QString> wanted;
    if (categoryId) {
        bool ok = false;
        const qlonglong index = categoryId->toLongLong(&ok);
        if (ok && index >= 0 && index < categories.size()) {
            wanted = categories.at(index).toObject().value(QStringLiteral("category_name")).toString();
        }
    }

    // Ids come from the whole playlist, whatever the category asked: two addresses whose hashes collide
    // stay two channels, with the same ids in every category's list.
    QList<QStringView> addresses;
    addresses.reserve(entries.size());
    for (const M3uEntry& entry : entries) addresses.append(entry.streamUrl);
    const QList<quint32> ids = distinctStreamIds(addresses);

    const QString empty;
    // Entries of one group follow each other in most playlists: look a group up once per run of it.
    const QString* lastGroup = nullptr;
    QString lastId;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const M3uEntry& entry = entries[i];
        if (wanted && entry.group != wanted) continue;
        if (!entry.group) {
            visit(entry, ids[i], empty);
            continue;
        }
        if (!lastGroup || *lastGroup != *entry.group) {
            lastGroup = &*entry.group;
            lastId = idOfGroup.value(*entry.group);
        }
        visit(entry, ids[i], lastId);
    }
}

QJsonArray M3uProvider::streamMaps(const QList<M3uEntry>& entries, const QJsonArray& categories,
                                   const std::optional<QString>& categoryId) {
    QJsonArray streams;
    const QString empty;
    forEachStream(entries, categories, categoryId, [&](const M3uEntry& entry, quint32 streamId, const QString& group) {
        streams.append(QJsonObject{{QStringLiteral("stream_id"), QString::number(streamId)},
                                   {QStringLiteral("name"), entry.name},
                                   {QStringLiteral("stream_url"), entry.streamUrl},
                                   {QStringLiteral("stream_icon"), entry.logo.value_or(empty)},
                                   {QStringLiteral("category_id"), group},
                                   {QStringLiteral("epg_channel_id"), entry.tvgId.value_or(empty)},
                                   {QStringLiteral("tvg_name"), entry.tvgName.value_or(empty)}});
    });
    return streams;
}

QCoro::Task<> M3uProvider::_loadIfNeeded() {
    if (!entries_.isEmpty()) co_return;
    RequestOptions options = answer_ceiling::forList();
    options.offThread = true; // tens of megabytes for a large playlist
    const HttpResponse response = co_await http_->get(QUrl(url_), std::move(options));
    // A web page, an empty body or any other text with status 200 (a panel in maintenance, a captive portal)
    // is no empty playlist: taken as one, a refresh would find nothing and say nothing.
    const QByteArrayView text = M3uParser::trimmed(QByteArrayView(response.body));
    if (!text.startsWith(QByteArrayView("#EXTM3U")) && !text.contains(QByteArrayView("#EXTINF")))
        throw InvalidAnswerException(QStringLiteral("La réponse n'est pas une liste M3U"));
    // Tens of megabytes for a large playlist: read on a pool thread.
    auto parsing = QtConcurrent::run([body = response.body] {
        Parsed out;
        out.entries = M3uParser::_parseSync(QByteArrayView(body));
        out.categories = buildCategories(out.entries);
        return out;
    });
    Parsed parsed = co_await parsing;
    categories_ = std::move(parsed.categories);
    entries_ = std::move(parsed.entries);
}

QCoro::Task<bool> M3uProvider::authenticate() {
    try {
        co_await _loadIfNeeded();
        co_return !entries_.isEmpty();
    } catch (...) { co_return false; }
}

// The client's own lists give nothing for an answer that is no playlist; the live refresh, which must tell
// such an answer from an empty playlist, loads through _loadIfNeeded and sees the failure.
QCoro::Task<QJsonArray> M3uProvider::getLiveCategories() {
    try {
        co_await _loadIfNeeded();
    } catch (const InvalidAnswerException&) { co_return QJsonArray(); }
    co_return QJsonArray(categories_); // a copy: co_return of a member would move it out
}

QCoro::Task<QJsonArray> M3uProvider::getLiveStreams(std::optional<QString> categoryId) {
    try {
        co_await _loadIfNeeded();
    } catch (const InvalidAnswerException&) { co_return QJsonArray(); }
    co_return streamMaps(entries_, categories_, categoryId);
}

QCoro::Task<QJsonArray> M3uProvider::getVodCategories() { co_return QJsonArray(); }
QCoro::Task<QJsonArray> M3uProvider::getVodStreams(std::optional<QString>) { co_return QJsonArray(); }
QCoro::Task<QJsonObject> M3uProvider::getVodInfo(QString) { co_return QJsonObject(); }
QCoro::Task<QJsonArray> M3uProvider::getSeriesCategories() { co_return QJsonArray(); }
QCoro::Task<QJsonArray> M3uProvider::getSeries(std::optional<QString>) { co_return QJsonArray(); }
QCoro::Task<QJsonObject> M3uProvider::getSeriesInfo(QString) { co_return QJsonObject(); }

QString M3uProvider::buildVodUrl(const QString&, const QString&) const { return {}; }
QString M3uProvider::buildSeriesUrl(const QString&, const QString&) const { return {}; }
