#include "shared/widgets/image_loading.h"

#include "core/network/socket_transport.h"
#include "platform/folders.h"
#include "platform/freed_memory.h"

#include <QDateTime>
#include <QDir>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPointer>
#include <QQmlEngine>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstring>

int ImageLoading::decodeDimension(double logical, double devicePixelRatio) {
    if (!std::isfinite(logical) || !std::isfinite(devicePixelRatio) || logical <= 0 || devicePixelRatio <= 0) return -1;
    const double physical = std::trunc(logical * devicePixelRatio);
    return physical >= 1 ? static_cast<int>(physical) : -1;
}

bool ImageLoading::isFetchable(const QString& address) {
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty()) return false;
    const QUrl url(trimmed);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == "http" || scheme == "https") && !url.host().isEmpty();
}

namespace {

// What the transfer of one picture may hold that its ceiling has not seen: its socket is read on the thread
// that counts the bytes, and no longer once this much waits there, however busy decoding other pictures keeps
// that thread.
constexpr qint64 kUnseenBytes = qint64(1) << 20;

// The reply the image loader sees. The loader reads a reply only once it has finished, so a bound on the
// network reply's own buffer would stall it; this one reads the network reply as it comes, counts the body
// against the ceiling, and keeps it for the loader.
class BoundedImageReply final : public QNetworkReply {
public:
    // `store`: the cache a picture received whole goes into (none for one the cache itself serves).
    BoundedImageReply(QNetworkReply* network, qint64 maxBytes, std::chrono::milliseconds maxTime,
                      QAbstractNetworkCache* store, QObject* parent)
        : QNetworkReply(parent), network_(network), store_(store), maxBytes_(maxBytes) {
        network->setParent(this);
        network->setReadBufferSize(kUnseenBytes);
        setRequest(network->request());
        setUrl(network->url());
        setOperation(network->operation());
        QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        connect(network, &QNetworkReply::metaDataChanged, this, &BoundedImageReply::takeMetaData);
        connect(network, &QNetworkReply::readyRead, this, &BoundedImageReply::take);
        connect(network, &QNetworkReply::redirected, this, &QNetworkReply::redirected);
        connect(network, &QNetworkReply::downloadProgress, this,
                [this](qint64, qint64 total) { emit downloadProgress(received_, total); });
        connect(network, &QNetworkReply::finished, this, &BoundedImageReply::end);
        auto* limit = new QTimer(this);
        limit->setSingleShot(true);
        connect(limit, &QTimer::timeout, this,
                [this] { refuse(QStringLiteral("Picture refused: not received within its time")); });
        limit->start(maxTime);
        if (network->isFinished()) QMetaObject::invokeMethod(this, &BoundedImageReply::end, Qt::QueuedConnection);
    }
    ~BoundedImageReply() override {
        stopNetwork();
        if (refused_) freed_memory::release();
    }

    void abort() override {
        if (isFinished()) return;
        network_->abort();
    }
    // The image loader closes the replies of pictures no longer shown (a list scrolled, a screen left).
    void close() override {
        if (!isFinished()) {
            stopNetwork();
            body_ = QByteArray();
            readFrom_ = 0;
            setError(OperationCanceledError, QStringLiteral("Operation canceled"));
            finish(true);
        }
        QNetworkReply::close();
    }
    qint64 bytesAvailable() const override { return body_.size() - readFrom_ + QNetworkReply::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 left = body_.size() - readFrom_;
        if (left <= 0) return isFinished() ? -1 : 0;
        const qint64 n = std::min(left, maxSize);
        std::memcpy(data, body_.constData() + readFrom_, size_t(n));
        readFrom_ += n;
        if (readFrom_ == body_.size()) {
            body_ = QByteArray();
            readFrom_ = 0;
        }
        return n;
    }

private:
    void takeMetaData() {
        if (isFinished()) return;
        copyMetaData();
        // A server announcing more than the ceiling is not read at all.
        const QVariant length = network_->header(QNetworkRequest::ContentLengthHeader);
        const int status = network_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (length.isValid() && length.toLongLong() > maxBytes_ && (status < 300 || status >= 400)) {
            refuse(QStringLiteral("Picture refused: more than %1 bytes announced").arg(maxBytes_));
            return;
        }
        emit metaDataChanged();
    }

    void copyMetaData() {
        static constexpr QNetworkRequest::Attribute kept[] = {
            QNetworkRequest::HttpStatusCodeAttribute,        QNetworkRequest::HttpReasonPhraseAttribute,
            QNetworkRequest::RedirectionTargetAttribute,     QNetworkRequest::SourceIsFromCacheAttribute,
            QNetworkRequest::ConnectionEncryptedAttribute,   QNetworkRequest::Http2WasUsedAttribute,
            QNetworkRequest::OriginalContentLengthAttribute,
        };
        for (const auto attribute : kept) setAttribute(attribute, network_->attribute(attribute));
        for (const auto& [name, value] : network_->rawHeaderPairs()) setRawHeader(name, value);
        setUrl(network_->url());
    }

    void take() {
        if (isFinished()) return;
        const QByteArray piece = network_->readAll();
        if (piece.isEmpty()) return;
        received_ += piece.size();
        if (received_ > maxBytes_) {
            refuse(QStringLiteral("Picture refused: more than %1 bytes").arg(maxBytes_));
            return;
        }
        body_ += piece;
        emit readyRead();
    }

    void end() {
        if (isFinished()) return;
        take();
        if (isFinished()) return; // the last piece passed the ceiling
        copyMetaData();
        if (network_->error() != NoError) {
            setError(network_->error(), network_->errorString());
            finish(true);
        } else {
            keep();
            finish(false);
        }
    }

    // The network reply is stopped from the event loop, never from inside its own signal, whose emission it
    // would cut short; meanwhile its bounded buffer stops the transfer and nothing more is taken from it.
    void refuse(const QString& why) {
        if (isFinished()) return;
        refused_ = true;
        body_ = QByteArray();
        readFrom_ = 0;
        network_->disconnect(this);
        QMetaObject::invokeMethod(network_, &QNetworkReply::abort, Qt::QueuedConnection);
        setError(OperationCanceledError, why);
        finish(true);
    }

    // Stops the transfer itself, not only the reading: a closed network reply may still receive.
    void stopNetwork() {
        if (!network_ || network_->isFinished()) return;
        network_->disconnect(this);
        network_->abort();
    }

    void finish(bool failed) {
        setFinished(true);
        if (failed) emit errorOccurred(error());
        emit finished();
    }

    // Stores a picture received whole, as the network stack's own cache would: not what the server forbids
    // storing, and without the transfer's own headers (the body kept is the decoded one).
    void keep() {
        if (!store_ || attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) return;
        const QByteArray control = rawHeader("Cache-Control").toLower();
        if (control.contains("no-store") || rawHeader("Pragma").toLower().contains("no-cache")) return;
        QNetworkCacheMetaData meta;
        meta.setUrl(network_->request().url());
        QNetworkCacheMetaData::RawHeaderList headers;
        static const QList<QByteArray> transfer = {"connection",     "keep-alive", "transfer-encoding",
                                                   "content-length", "set-cookie", "content-encoding"};
        for (const auto& [name, value] : rawHeaderPairs())
            if (!transfer.contains(name.toLower())) headers.append({name, value});
        meta.setRawHeaders(headers);
        meta.setLastModified(header(QNetworkRequest::LastModifiedHeader).toDateTime());
        meta.setSaveToDisk(true);
        meta.setAttributes(
            {{QNetworkRequest::HttpStatusCodeAttribute, 200},
             {QNetworkRequest::HttpReasonPhraseAttribute, attribute(QNetworkRequest::HttpReasonPhraseAttribute)}});
        if (QIODevice* device = store_->prepare(meta)) {
            device->write(body_);
            store_->insert(device);
        }
    }

    QPointer<QNetworkReply> network_;
    QPointer<QAbstractNetworkCache> store_;
    qint64 maxBytes_;
    qint64 received_ = 0;
    QByteArray body_;
    qint64 readFrom_ = 0;
    bool refused_ = false;
};

// Refuses anything but http/https before it reaches the network stack, and bounds every picture. A picture the
// cache holds is served from it by Qt's own reply; any other goes over the bounded socket transport and is
// stored once received whole. A cached answer that asked for a check each time is fetched again.
class ImageNetworkAccessManager : public SocketNetworkAccessManager {
public:
    ImageNetworkAccessManager(qint64 maxBytes, std::chrono::milliseconds maxTime, QObject* parent)
        : SocketNetworkAccessManager(parent), maxBytes_(maxBytes), maxTime_(maxTime) {}

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* data) override {
        if (!ImageLoading::isFetchable(request.url().toString())) {
            // A cache-only request for an address never stored fails without any network access.
            QNetworkRequest refused(QUrl(QStringLiteral("http://refused.invalid/")));
            refused.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysCache);
            return QNetworkAccessManager::createRequest(op, refused, data);
        }
        if (op == GetOperation && isCached(request.url())) {
            QNetworkRequest cached(request);
            cached.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysCache);
            return new BoundedImageReply(QNetworkAccessManager::createRequest(op, cached, data), maxBytes_, maxTime_,
                                         nullptr, this);
        }
        return new BoundedImageReply(SocketNetworkAccessManager::createRequest(op, request, data), maxBytes_, maxTime_,
                                     op == GetOperation ? cache() : nullptr, this);
    }

    bool isCached(const QUrl& url) const {
        if (!cache()) return false;
        const QNetworkCacheMetaData meta = cache()->metaData(url);
        if (!meta.isValid()) return false;
        for (const auto& [name, value] : meta.rawHeaders())
            if (name.compare("Cache-Control", Qt::CaseInsensitive) == 0 &&
                (value.toLower().contains("no-cache") || value.toLower().contains("must-revalidate")))
                return false;
        return true;
    }

private:
    qint64 maxBytes_;
    std::chrono::milliseconds maxTime_;
};

// A picture does not change under its address (TMDB's paths name their content; a new cover comes with
// a new address): once stored it is served from the folder for a month, whatever freshness its server
// gave or left out, so a portrait or a poster is not fetched again each time a page shows it. A server
// that forbids storing or asks for a check each time is still obeyed.
class ImageDiskCache final : public QNetworkDiskCache {
public:
    using QNetworkDiskCache::QNetworkDiskCache;

    QIODevice* prepare(const QNetworkCacheMetaData& metaData) override {
        return QNetworkDiskCache::prepare(kept(metaData));
    }
    void updateMetaData(const QNetworkCacheMetaData& metaData) override {
        QNetworkDiskCache::updateMetaData(kept(metaData));
    }

private:
    static QNetworkCacheMetaData kept(QNetworkCacheMetaData metaData) {
        const QDateTime until = QDateTime::currentDateTimeUtc().addDays(30);
        if (metaData.saveToDisk() && (!metaData.expirationDate().isValid() || metaData.expirationDate() < until))
            metaData.setExpirationDate(until);
        return metaData;
    }
};

} // namespace

QString ImageNetworkFactory::cacheDirectory() { return QDir(Folders::cache()).filePath(QStringLiteral("images")); }

QNetworkAccessManager* ImageNetworkFactory::create(QObject* parent) {
    // QML may call this from its loader threads; each manager gets its own cache object over the
    // one folder.
    auto* manager = new ImageNetworkAccessManager(maxBytes_, maxTime_, parent);
    auto* cache = new ImageDiskCache(manager);
    cache->setCacheDirectory(cacheDirectory());
    cache->setMaximumCacheSize(200LL * 1024 * 1024);
    manager->setCache(cache);
    return manager;
}

void ImageNetworkFactory::install(QQmlEngine& engine) {
    static ImageNetworkFactory factory;
    engine.setNetworkAccessManagerFactory(&factory);
}
