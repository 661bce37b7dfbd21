#pragma once

#include "core/network/interceptor.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class AccountTokens;
class HttpClient;
class SecureStorage;

// A request that failed with 401 while a refresh was under way; it waits for the refresh's outcome.
class PendingRefreshRequest : public QObject {
    Q_OBJECT
public:
    std::optional<QString> token;         // refresh succeeded: replay with this bearer
    std::optional<HttpFailure> rejection; // refresh failed: fail with this

Q_SIGNALS:
    void settled();
};

// Puts the bearer token on requests to the account service and, on a 401, refreshes the tokens once
// (other 401s meanwhile wait for that refresh) and resends the request through the refresh client.
class ApiInterceptor final : public Interceptor {
public:
    ApiInterceptor(std::shared_ptr<SecureStorage> storage, std::shared_ptr<HttpClient> refreshClient,
                   std::shared_ptr<AccountTokens> tokens, QString baseUrl);
    ~ApiInterceptor() override;

    QCoro::Task<InterceptorDecision> onRequest(HttpRequest& request) override;
    QCoro::Task<InterceptorDecision> onError(HttpFailure& failure) override;

    enum class RefreshOutcome { refreshed, refused, unreachable };
    // refused: the service answered but gave no new access token (the session is over);
    // unreachable: the refresh could not be sent or got no answer (the tokens stay).
    QCoro::Task<RefreshOutcome> _attemptTokenRefresh();
    void _replayPendingRequests(const QString& token);
    void _rejectPendingRequests(const HttpFailure& failure);
    void _forceLogout();
    // Told when _forceLogout drops the session.
    void setOnForcedLogout(std::function<void()> callback) { onForcedLogout_ = std::move(callback); }

    bool isRefreshing() const { return refreshing_; }
    // Requests waiting for the refresh under way.
    int waitingForRefresh() const { return int(queue_.size()); }

private:
    bool underBase(const QUrl& url) const;

    std::shared_ptr<SecureStorage> storage_;
    std::shared_ptr<HttpClient> refreshClient_;
    std::shared_ptr<AccountTokens> tokens_;
    QString baseUrl_;
    bool refreshing_ = false;
    std::vector<std::shared_ptr<PendingRefreshRequest>> queue_;
    std::optional<HttpFailure> unreachableFailure_;
    std::function<void()> onForcedLogout_;
};
