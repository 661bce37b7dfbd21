#pragma once

#include <QObject>
#include <QQmlNetworkAccessManagerFactory>
#include <QtQml/qqmlregistration.h>

#include <chrono>

class QNetworkAccessManager;
class QQmlEngine;

// The rules behind CachedImage: which addresses are fetched and at what size pictures are decoded.
class ImageLoading : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // One decode dimension in physical pixels: logical size x device pixel ratio, truncated towards
    // zero; -1 (no decode size) when the size is absent, not finite or not positive.
    Q_INVOKABLE static int decodeDimension(double logical, double devicePixelRatio);
    // Only http and https addresses are ever requested; an empty address is never requested.
    Q_INVOKABLE static bool isFetchable(const QString& address);
};

// Network access for QML images: one disk cache (the app's cache folder, "images", each picture kept a
// month), no scheme but http/https, and a ceiling on each picture. A logo address may be an endless body (a
// server that keeps sending, a panel's own live stream): past `maxBytes` of body or `maxTime` from its start,
// whatever arrives, the picture is refused, its transfer stopped and what it held freed.
class ImageNetworkFactory : public QQmlNetworkAccessManagerFactory {
public:
    // The largest real posters and covers weigh a few hundred kilobytes, and a picture that has not come in
    // 20 s is no longer looked at.
    static constexpr qint64 kMaxBytes = qint64(8) << 20;
    static constexpr std::chrono::milliseconds kMaxTime = std::chrono::seconds(20);

    explicit ImageNetworkFactory(qint64 maxBytes = kMaxBytes, std::chrono::milliseconds maxTime = kMaxTime)
        : maxBytes_(maxBytes), maxTime_(maxTime) {}

    QNetworkAccessManager* create(QObject* parent) override;
    static QString cacheDirectory();
    // Call once per engine before it loads anything.
    static void install(QQmlEngine& engine);

private:
    qint64 maxBytes_;
    std::chrono::milliseconds maxTime_;
};
