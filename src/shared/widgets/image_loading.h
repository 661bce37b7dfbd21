#pragma once

#include <QObject>
#include <QQmlNetworkAccessManagerFactory>
#include <QtQml/qqmlregistration.h>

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
// month) and no scheme but http/https.
class ImageNetworkFactory : public QQmlNetworkAccessManagerFactory {
public:
    QNetworkAccessManager* create(QObject* parent) override;
    static QString cacheDirectory();
    // Call once per engine before it loads anything.
    static void install(QQmlEngine& engine);
};
