#include "core/providers/m3u_provider.h"

#include "core/catalogue/answer_ceiling.h"
#include "core/errors/invalid_answer_exception.h"
#include "core/network/http_client.h"
#include "core/utils/m3u_parser.h"

#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>

namespace {

struct Parsed {
    std::shared_ptr<const M3uPlaylist> playlist;
    QJsonArray categories;
};

} // namespace

M3uProvider::M3uProvider(std::shared_ptr<HttpClient> http, QString url)
    : http_(std::move(http)), url_(std::move(url)) {}

QJsonArray M3uProvider::buildCategories(const M3uPlaylist& playlist) {
    QJsonArray categories;
    for (const QString& group : playlist.groups()) {
        categories.append(QJsonObject{{QStringLiteral("category_id"), QString::number(categories.size())},
                                      {QStringLiteral("category_name"), group},
                                      {QStringLiteral("parent_id"), 0}});
    }
    return categories;
}

void M3uProvider::forEachStream(const M3uPlaylist& playlist, const std::optional<QString>& categoryId,
                                const StreamVisitor& visit) {
    std::optional<qint32> wanted;
    if (categoryId) {
        bool ok = false;
        const qlonglong index = categoryId->toLongLong(&ok);
        if (ok && index >= 0 && index < playlist.groups().size()) wanted = qint32(index);
    }
    // One shared text per category id rather than one per stream.
    QStringList idOfGroup;
    idOfGroup.reserve(playlist.groups().size());
    for (qsizetype g = 0; g < playlist.groups().size(); ++g) idOfGroup.append(QString::number(g));

    // Ids come from the whole playlist, whatever the category asked: two addresses whose hashes collide
    // stay two channels, with the same ids in every category's list.
    const QList<quint32> ids = playlist.streamIds();
    const QString none;
    for (qsizetype i = 0; i < playlist.size(); ++i) {
        const qint32 group = playlist.groupOf(i);
        if (wanted && group != *wanted) continue;
        visit(i, ids[i], group < 0 ? none : idOfGroup[group]);
    }
}

QJsonArray M3uProvider::streamMaps(const M3uPlaylist& playlist, const std::optional<QString>& categoryId) {
    const QList<M3uEntry> entries = playlist.entries(0, playlist.size());
    QJsonArray streams;
    const QString empty;
    forEachStream(playlist, categoryId, [&](qsizetype at, quint32 streamId, const QString& group) {
        const M3uEntry& entry = entries[at];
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

QCoro::Task<> M3uProvider::_loadIfNeeded(AfterFailure afterFailure) {
    if (!playlist_->isEmpty()) co_return;
    if (afterFailure == AfterFailure::reuse && lastFailure_ && !download_.running())
        std::rethrow_exception(lastFailure_);
    auto downloading = download_.run([this] { return download(); });
    co_await downloading;
}

QCoro::Task<> M3uProvider::download() {
    lastFailure_ = nullptr;
    try {
        auto fetching = fetch();
        co_await fetching;
    } catch (...) {
        lastFailure_ = std::current_exception();
        throw;
    }
}

QCoro::Task<> M3uProvider::fetch() {
    RequestOptions options = answer_ceiling::forList();
    options.offThread = true; // tens of megabytes for a large playlist
    HttpResponse response = co_await http_->get(QUrl(url_), std::move(options));
    // A web page, an empty body or any other text with status 200 (a panel in maintenance, a captive portal)
    // is no empty playlist: taken as one, a refresh would find nothing and say nothing.
    const QByteArrayView text = M3uParser::trimmed(QByteArrayView(response.body));
    if (!text.startsWith(QByteArrayView("#EXTM3U")) && !text.contains(QByteArrayView("#EXTINF")))
        throw InvalidAnswerException(QStringLiteral("La réponse n'est pas une liste M3U"));
    // Tens of megabytes for a large playlist: read on a pool thread. Only where the entries lie is read now;
    // the bytes are kept instead of the entries, which would weigh about two and a half times as much.
    auto parsing = QtConcurrent::run([body = std::move(response.body)]() mutable {
        Parsed out;
        auto playlist = std::make_shared<const M3uPlaylist>(std::move(body));
        out.categories = buildCategories(*playlist);
        out.playlist = std::move(playlist);
        return out;
    });
    Parsed parsed = co_await parsing;
    categories_ = std::move(parsed.categories);
    playlist_ = std::move(parsed.playlist);
}

QCoro::Task<bool> M3uProvider::authenticate() {
    try {
        co_await _loadIfNeeded();
        co_return !playlist_->isEmpty();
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
    co_return streamMaps(*playlist_, categoryId);
}

QCoro::Task<QJsonArray> M3uProvider::getVodCategories() { co_return QJsonArray(); }
QCoro::Task<QJsonArray> M3uProvider::getVodStreams(std::optional<QString>) { co_return QJsonArray(); }
QCoro::Task<QJsonObject> M3uProvider::getVodInfo(QString) { co_return QJsonObject(); }
QCoro::Task<QJsonArray> M3uProvider::getSeriesCategories() { co_return QJsonArray(); }
QCoro::Task<QJsonArray> M3uProvider::getSeries(std::optional<QString>) { co_return QJsonArray(); }
QCoro::Task<QJsonObject> M3uProvider::getSeriesInfo(QString) { co_return QJsonObject(); }

QString M3uProvider::buildVodUrl(const QString&, const QString&) const { return {}; }
QString M3uProvider::buildSeriesUrl(const QString&, const QString&) const { return {}; }
