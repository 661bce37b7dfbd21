#pragma once

#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <memory>

class HttpClient;
class HttpFailure;

// Checks an Xtream Codes account against its server and explains failures in French, pointing to a
// VPN where providers are commonly blocked.
class ProfileRemoteDatasource {
public:
    explicit ProfileRemoteDatasource(std::shared_ptr<HttpClient> client);

    // The decoded answer when the account is usable; otherwise throws AuthException or NetworkException.
    QCoro::Task<QJsonObject> validateXtreamCredentials(QString url, QString username, QString password);

    // The message of a transport failure for the address the caller passed.
    static QString transportMessage(const HttpFailure& failure, const QString& url);

    // The address followed by "/player_api.php" as given (a trailing slash gives two slashes).
    static QUrl apiUrl(const QString& url, const QString& username, const QString& password);

    static const QString kExampleServer;

private:
    std::shared_ptr<HttpClient> client_;
};
