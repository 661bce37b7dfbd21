/*
 * Puts the stored access token on requests under the account base URL and answers a 401 by
 * refreshing the tokens and resending. The first 401 sets refreshing_ and runs the refresh; those
 * that arrive before it ends wait in queue_ until their settled signal brings a token or a
 * failure. A refused refresh deletes the tokens and calls the logout callback, while an
 * unreachable service leaves them stored. refreshing_ and queue_ have no lock, so the calls must
 * come from one thread.
 */
#include "core/network/api_interceptor.h"

#include "core/network/account_tokens.h"
#include "core/network/http_client.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <QCoroSignal>

namespace {

QByteArray bearer(const QString& token) { return "Bearer " + token.toUtf8(); }

// Deletions of a forced sign-out run on their own; an error of the store there is not the caller's.
QCoro::Task<> removeQuietly(std::shared_ptr<AccountTokens> tokens) {
    // The by-value shared pointer sits in the coroutine frame and keeps the token store alive even
    // if the interceptor goes first. Nobody awaits this task, so an exception has to end here.
    try {
        co_await tokens->removeAll();
    } catch (...) {}
}

} // namespace

ApiInterceptor::ApiInterceptor(std::shared_ptr<SecureStorage> storage, std::shared_ptr<HttpClient> refreshClient,
                               std::shared_ptr<AccountTokens> tokens, QString baseUrl)
    : storage_(std::move(storage)),
      refreshClient_(std::move(refreshClient)),
      tokens_(std::move(tokens)),
      baseUrl_(std::move(baseUrl)) {}

ApiInterceptor::~ApiInterceptor() = default;

// Decides which requests may carry the token. An empty base has to be refused first: it is a
// prefix of every text, so the bearer would go to any host. The size comparison comes before the
// indexing, which would otherwise read past the end when the URL equals the base.
bool ApiInterceptor::underBase(const QUrl& url) const {
    if (baseUrl_.isEmpty()) return false;
    const QString text = url.toString();
    if (!text.startsWith(baseUrl_)) return false;
    // "https://host/api" must not also cover "https://host/apix".
    return text.size() == baseUrl_.size() || text[baseUrl_.size()] == '/' || text[baseUrl_.size()] == '?';
}

QCoro::Task<InterceptorDecision> ApiInterceptor::onRequest(HttpRequest& request) {
    if (underBase(request.url)) {
        // Read again for each request, so one sent after a refresh gets the new token. Without a
        // token the request goes out with no Authorization header.
        const auto token = co_await tokens_->read(AccountTokens::kAccessToken);
        if (token && !token->isEmpty()) request.setHeader("Authorization", bearer(*token));
    }
    co_return InterceptorDecision::pass();
}

QCoro::Task<InterceptorDecision> ApiInterceptor::onError(HttpFailure& failure) {
    if (!failure.response || failure.response->statusCode != 401 || !underBase(failure.request.url)) {
        co_return InterceptorDecision::pass();
    }
    // A rejected refresh call must not trigger another refresh, which would fail the same way and
    // repeat.
    if (failure.request.url.path().contains("/auth/refresh")) {
        _forceLogout();
        co_return InterceptorDecision::pass();
    }

    // The entry is queued before suspending, and nothing else runs in between, so its signal
    // cannot be missed. The local shared pointer keeps the object alive after the queue has let go
    // of it.
    if (refreshing_) {
        auto pending = std::make_shared<PendingRefreshRequest>();
        queue_.push_back(pending);
        co_await qCoro(pending.get(), &PendingRefreshRequest::settled);
        // Whoever emits settled fills either token or rejection first, so with no token the
        // rejection is there to read.
        if (!pending->token) {
            failure = *pending->rejection;
            co_return InterceptorDecision::pass();
        }
        HttpRequest replay = failure.request;
        replay.setHeader("Authorization", bearer(*pending->token));
        try {
            co_return InterceptorDecision::answer(co_await refreshClient_->fetch(replay));
        } catch (const HttpFailure& replayFailure) {
            co_return InterceptorDecision::refuse(replayFailure); // its own failure, no further handling
        }
    }

    // Set before the first co_await: during that suspension another 401 can come in, and it has to
    // find the flag and queue up. Each exit below settles the queue and then clears the flag.
    refreshing_ = true;
    RefreshOutcome outcome = RefreshOutcome::refused;
    std::optional<QString> token;
    // An exception from the token store counts as refused. If it escaped, refreshing_ would stay
    // set and the queued requests would wait forever.
    try {
        outcome = co_await _attemptTokenRefresh();
        if (outcome == RefreshOutcome::refreshed) {
            token = co_await tokens_->read(AccountTokens::kAccessToken);
            // The token is read back from the store, so a sign-out that deleted it in the meantime
            // is noticed and the request is not resent.
            if (!token || token->isEmpty()) outcome = RefreshOutcome::refused;
        }
    } catch (...) { outcome = RefreshOutcome::refused; }

    if (outcome == RefreshOutcome::refreshed) {
        // refreshing_ is still set during this resend, so 401s that come in meanwhile join the
        // queue and are replayed with the same token.
        HttpRequest resend = failure.request;
        resend.setHeader("Authorization", bearer(*token));
        std::optional<HttpResponse> answer;
        std::optional<HttpFailure> resendFailure;
        try {
            answer = co_await refreshClient_->fetch(resend);
        } catch (const HttpFailure& f) { resendFailure = f; }
        // The session is sound: the others are replayed whatever became of this resend.
        _replayPendingRequests(*token);
        refreshing_ = false;
        if (answer) co_return InterceptorDecision::answer(std::move(*answer));
        co_return InterceptorDecision::refuse(std::move(*resendFailure));
    }

    // The 401 is replaced by the network fault, which has no response, so ApiClient reports a
    // connection problem and not an expired session.
    if (outcome == RefreshOutcome::unreachable && unreachableFailure_) {
        // No answer from the service: keep the session, report the network fault.
        HttpFailure network = *unreachableFailure_;
        // The saved failure describes the refresh call; the request that the caller made is put in
        // its place.
        network.request = failure.request;
        unreachableFailure_.reset();
        _rejectPendingRequests(network);
        refreshing_ = false;
        failure = network;
        co_return InterceptorDecision::pass();
    }

    _forceLogout();
    // `failure` is still the original 401, so the waiting requests report an ended session just as
    // this one does.
    _rejectPendingRequests(failure);
    refreshing_ = false;
    co_return InterceptorDecision::pass();
}

QCoro::Task<ApiInterceptor::RefreshOutcome> ApiInterceptor::_attemptTokenRefresh() {
    // Drops the fault of an earlier refresh, so that onError cannot report it for this one.
    unreachableFailure_.reset();
    const auto refreshToken = co_await tokens_->read(AccountTokens::kRefreshToken);
    if (!refreshToken || refreshToken->isEmpty()) co_return RefreshOutcome::refused;

    HttpRequest request;
    request.method = "POST";
    request.url = QUrl(baseUrl_ + "/auth/refresh");
    request.setHeader("Content-Type", "application/json");
    request.body = QJsonDocument(QJsonObject{{"refreshToken", *refreshToken}}).toJson(QJsonDocument::Compact);

    HttpResponse response;
    try {
        response = co_await refreshClient_->fetch(request);
    } catch (const HttpFailure& f) {
        // Any answer from the service counts as refused, a 500 as much as a 401; a failure without
        // a response is the one case that keeps the session.
        if (f.response) co_return RefreshOutcome::refused;
        unreachableFailure_ = f;
        co_return RefreshOutcome::unreachable;
    }
    if (response.statusCode != 200 || response.body.isEmpty()) co_return RefreshOutcome::refused;
    const auto document = QJsonDocument::fromJson(response.body);
    if (!document.isObject()) co_return RefreshOutcome::refused;
    const QJsonObject body = document.object();
    // Accepts the tokens bare or inside a "data" object, and the access token as "accessToken" or
    // "token". An answer without a new refresh token leaves the stored one in use.
    const QJsonObject payload = body.value("data").isObject() ? body.value("data").toObject() : body;
    QJsonValue access = payload.value("accessToken");
    if (!access.isString()) access = payload.value("token");
    const QJsonValue refresh = payload.value("refreshToken");
    if (access.isString()) co_await tokens_->write(AccountTokens::kAccessToken, access.toString());
    if (refresh.isString()) co_await tokens_->write(AccountTokens::kRefreshToken, refresh.toString());
    co_return access.isString() ? RefreshOutcome::refreshed : RefreshOutcome::refused;
}

void ApiInterceptor::_replayPendingRequests(const QString& token) {
    // The queue is moved out before the first signal, because the waiting coroutines resume inside
    // emit and may lead to changes in queue_ while this loop is running.
    const auto queue = std::move(queue_);
    queue_.clear();
    for (const auto& pending : queue) {
        pending->token = token;
        emit pending->settled(); // each waiting request resends itself at once
    }
}

void ApiInterceptor::_rejectPendingRequests(const HttpFailure& failure) {
    const auto queue = std::move(queue_);
    queue_.clear();
    for (const auto& pending : queue) {
        pending->rejection = failure;
        emit pending->settled();
    }
}

void ApiInterceptor::_forceLogout() {
    // The task is not awaited: it starts at once and asks for the deletion, but the callback may
    // run before the keys are gone.
    removeQuietly(tokens_);
    if (onForcedLogout_) onForcedLogout_();
}
