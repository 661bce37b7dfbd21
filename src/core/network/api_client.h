#pragma once

#include "core/network/http_client.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <exception>
#include <memory>
#include <optional>

class AccountTokens;
class ApiInterceptor;
class SecureStorage;
struct DeploymentConfig;

class AccountSessionEvents : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void ended();
};

// Client of the account service ("https://<account host>/api"): one method per endpoint, the answer
// envelope unwrapped, tokens kept in the secure store, every failure turned into the data layer's
// exception with its French message. An empty or non-https account host leaves the client unavailable:
// nothing is sent and every call fails with a NetworkException.
class ApiClient {
public:
    explicit ApiClient(std::shared_ptr<SecureStorage> storage);
    // `transport` carries what tests add (their CA, a clock); base headers and time-outs are set here.
    ApiClient(std::shared_ptr<SecureStorage> storage, const DeploymentConfig& config, HttpClientOptions transport);
    ~ApiClient();

    static QString baseUrlFor(const DeploymentConfig& config); // "" when unavailable

    QCoro::Task<QJsonObject> login(QString email, QString password);
    QCoro::Task<QJsonObject> registerUser(QString email, QString password, std::optional<QString> username = {});
    QCoro::Task<> logout();
    QCoro::Task<QJsonObject> getProfile();
    QCoro::Task<QJsonObject> getLeaderboard(bool friendsOnly, int limit = 50);
    // The answer's "data" object when there is one, else the whole answer.
    QCoro::Task<QJsonObject> addFriend(QString friendCode);
    // The id goes into the path percent-encoded.
    QCoro::Task<> removeFriend(QString friendId);
    // The service's id of a friend in an add answer: its "id", a number or a non-empty text.
    static std::optional<QString> friendIdOf(const QJsonObject& answer);
    // The sync bodies come already written: their keys keep an order a QJsonObject would sort away.
    QCoro::Task<QJsonObject> syncProgress(QByteArray writtenBody);
    QCoro::Task<QJsonObject> syncFavorites(QByteArray writtenBody);
    QCoro::Task<QJsonObject> getFavorites(std::optional<QDateTime> since = {});
    QCoro::Task<QJsonObject> getProgress(std::optional<QDateTime> since = {});
    // Sends this build's version and platform ("windows" or "linux").
    QCoro::Task<QJsonObject> checkUpdate();
    static QString platformName();
    // True when an access token is stored.
    QCoro::Task<bool> isAuthenticated();

    static std::exception_ptr handleHttpError(const HttpFailure& failure);
    static QJsonObject _parseResponse(const QByteArray& body);

    const QString& baseUrl() const { return baseUrl_; }
    // Emits `ended` when the stored tokens go: on sign-out and when the service refuses a refresh.
    AccountSessionEvents* sessionEvents() const { return sessionEvents_.get(); }
    std::shared_ptr<ApiInterceptor> _interceptor;

private:
    std::shared_ptr<HttpClient> buildHttpClient(const HttpClientOptions& transport);
    QCoro::Task<HttpResponse> send(QByteArray method, QString path, QMap<QString, QString> query = {},
                                   std::optional<QByteArray> body = {});
    QCoro::Task<QJsonObject> _get(QString path, QMap<QString, QString> query = {});
    QCoro::Task<QJsonObject> _post(QString path, std::optional<QJsonObject> body = {});
    QCoro::Task<QJsonObject> _postWritten(QString path, QByteArray body);
    QCoro::Task<> _delete(QString path);
    QCoro::Task<> _storeTokens(QJsonObject answer);

    std::shared_ptr<SecureStorage> storage_;
    std::shared_ptr<AccountTokens> tokens_;
    std::shared_ptr<AccountSessionEvents> sessionEvents_;
    QString baseUrl_;
    std::shared_ptr<HttpClient> client_;
    std::shared_ptr<HttpClient> refreshClient_;
};
