#include "shared/widgets/image_loading.h"

#include "platform/folders.h"

#include <QDateTime>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QQmlEngine>
#include <QUrl>

#include <cmath>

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

// Refuses anything but http/https before it reaches the network stack.
class ImageNetworkAccessManager : public QNetworkAccessManager {
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* data) override {
        if (!ImageLoading::isFetchable(request.url().toString())) {
            // A cache-only request for an address never stored fails without any network access.
            QNetworkRequest refused(QUrl(QStringLiteral("http://refused.invalid/")));
            refused.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysCache);
            return QNetworkAccessManager::createRequest(op, refused, data);
        }
        QNetworkRequest cached(request);
        cached.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
        return QNetworkAccessManager::createRequest(op, cached, data);
    }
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
    auto* manager = new ImageNetworkAccessManager(parent);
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
