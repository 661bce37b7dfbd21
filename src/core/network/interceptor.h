#pragma once

#include "core/network/http_failure.h"
#include "core/network/http_types.h"

#include <QCoro/QCoroTask>

#include <optional>

// What a handler of the chain decides: pass on, answer in place of the server, or refuse with a failure.
struct InterceptorDecision {
    enum class Action { pass, answer, refuse };
    Action action = Action::pass;
    std::optional<HttpResponse> response;
    std::optional<HttpFailure> failure;

    static InterceptorDecision pass() { return {}; }
    static InterceptorDecision answer(HttpResponse r) { return {Action::answer, std::move(r), std::nullopt}; }
    static InterceptorDecision refuse(HttpFailure f) { return {Action::refuse, std::nullopt, std::move(f)}; }
};

// One step of an HttpClient's chain. Request handlers run in order before sending; a refusal skips the
// remaining request handlers and the failure goes through every error handler. Error handlers run in
// order on each failure: pass (possibly after changing the failure), answer (the request succeeds with
// that response) or refuse (the chain stops with that failure). An exception raised by an error handler
// reaches the caller wrapped in a failure of kind unknown with that exception as its cause.
class Interceptor {
public:
    virtual ~Interceptor() = default;
    virtual QCoro::Task<InterceptorDecision> onRequest(HttpRequest& request);
    virtual QCoro::Task<InterceptorDecision> onResponse(HttpResponse& response);
    virtual QCoro::Task<InterceptorDecision> onError(HttpFailure& failure);
};
