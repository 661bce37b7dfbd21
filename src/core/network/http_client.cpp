#include "core/network/http_client.h"

#include "core/errors/exceptions.h"
#include "core/errors/invalid_answer_exception.h"
#include "core/network/cancel_token.h"
#include "core/network/interceptor.h"
#include "core/network/server_reachability.h"
#include "core/network/socket_transport.h"
#include "platform/clock.h"
#include "platform/freed_memory.h"
#include "platform/large_pages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>
#include <QUrlQuery>

#include <QFutureInterface>
#include <QFutureWatcher>
#include <QThread>

#include <QCoroFuture>
#include <QCoroSignal>

#include <algorithm>
#include <atomic>
#include <limits>
#include <map>

// ---- headers -------------------------------------------------------------------------------------------

namespace http_headers {

QByteArray value(const HttpHeaders& headers, const QByteArray& name) {
    for (const auto& [key, v] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) return v;
    }
    return {};
}

bool contains(const HttpHeaders& headers, const QByteArray& name) {
    for (const auto& h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

void set(HttpHeaders& headers, const QByteArray& name, const QByteArray& value) {
    remove(headers, name);
    headers.append({name, value});
}

void remove(HttpHeaders& headers, const QByteArray& name) {
    headers.removeIf([&](const auto& h) { return h.first.compare(name, Qt::CaseInsensitive) == 0; });
}

} // namespace http_headers

// ---- failure -------------------------------------------------------------------------------------------

QString toString(HttpFailureKind kind) {
    switch (kind) {
    case HttpFailureKind::connectionTimeout: return QStringLiteral("connectionTimeout");
    case HttpFailureKind::sendTimeout: return QStringLiteral("sendTimeout");
    case HttpFailureKind::receiveTimeout: return QStringLiteral("receiveTimeout");
    case HttpFailureKind::badCertificate: return QStringLiteral("badCertificate");
    case HttpFailureKind::badResponse: return QStringLiteral("badResponse");
    case HttpFailureKind::cancel: return QStringLiteral("cancel");
    case HttpFailureKind::connectionError: return QStringLiteral("connectionError");
    case HttpFailureKind::tooLarge: return QStringLiteral("tooLarge");
    case HttpFailureKind::tooLong: return QStringLiteral("tooLong");
    case HttpFailureKind::unknown: return QStringLiteral("unknown");
    }
    return QStringLiteral("unknown");
}

HttpFailure::HttpFailure(HttpFailureKind k, HttpRequest r, QString m, std::exception_ptr c,
                         std::optional<HttpResponse> resp)
    : kind(k), request(std::move(r)), message(std::move(m)), cause(std::move(c)), response(std::move(resp)) {}

QString HttpFailure::causeText() const { return cause ? errorText(cause) : QString(); }

bool HttpFailure::isTlsError() const { return causeAs<TlsException>().has_value(); }

const char* HttpFailure::what() const noexcept {
    what_ = ("HttpFailure [" + toString(kind) + "]: " + message).toUtf8();
    return what_.constData();
}

// ---- scrubbing -----------------------------------------------------------------------------------------

namespace {

const QString kRedacted = QStringLiteral("***REDACTED***");
const QStringList kSecretKeys = {"password", "username", "token", "api_key", "apikey", "secret", "mac"};
const QList<QByteArray> kSecretHeaders = {"authorization", "cookie", "set-cookie", "x-api-key"};
// Stream addresses of Xtream servers carry the user name and the password as path segments.
const QStringList kCredentialPathPrefixes = {"live", "movie", "series", "timeshift"};

} // namespace

QUrl scrubUrl(const QUrl& url) {
    QUrl out = url;
    QStringList secrets;
    if (!out.password().isEmpty()) secrets << out.password(QUrl::FullyDecoded);
    if (!out.userName().isEmpty()) secrets << out.userName(QUrl::FullyDecoded);
    out.setUserInfo({});

    QUrlQuery query(out);
    const auto items = query.queryItems(QUrl::FullyDecoded);
    bool changed = false;
    QList<QPair<QString, QString>> rewritten;
    for (const auto& [key, value] : items) {
        if (kSecretKeys.contains(key)) {
            if (!value.isEmpty()) secrets << value;
            rewritten.append({key, kRedacted});
            changed = true;
        } else {
            rewritten.append({key, value});
        }
    }

    QStringList segments = out.path(QUrl::FullyDecoded).split('/');
    // "/live/<user>/<password>/<id>.ts" and its like.
    if (segments.size() >= 5 && kCredentialPathPrefixes.contains(segments[1])) {
        secrets << segments[2] << segments[3];
        segments[2] = kRedacted;
        segments[3] = kRedacted;
        changed = true;
    }
    secrets.removeAll(QString());
    // A secret that also shows elsewhere (another parameter, a path segment) goes too.
    for (auto& s : segments) {
        if (secrets.contains(s)) {
            s = kRedacted;
            changed = true;
        }
    }
    for (auto& item : rewritten) {
        if (secrets.contains(item.second)) {
            item.second = kRedacted;
            changed = true;
        }
    }
    if (!changed) return out;
    out.setPath(segments.join('/'), QUrl::DecodedMode);
    if (!items.isEmpty()) {
        QUrlQuery q;
        q.setQueryItems(rewritten);
        out.setQuery(q);
    }
    out.setFragment({});
    return out;
}

void scrubFailure(HttpFailure& failure) {
    failure.request.url = scrubUrl(failure.request.url);
    for (const auto& h : kSecretHeaders) failure.request.removeHeader(h);
    if (failure.response) {
        failure.response->request.url = failure.request.url;
        failure.response->request.headers = failure.request.headers;
        http_headers::remove(failure.response->headers, "set-cookie");
    }
}

// ---- interceptor defaults ------------------------------------------------------------------------------

QCoro::Task<InterceptorDecision> Interceptor::onRequest(HttpRequest&) { co_return InterceptorDecision::pass(); }
QCoro::Task<InterceptorDecision> Interceptor::onResponse(HttpResponse&) { co_return InterceptorDecision::pass(); }
QCoro::Task<InterceptorDecision> Interceptor::onError(HttpFailure&) { co_return InterceptorDecision::pass(); }

// ---- client --------------------------------------------------------------------------------------------

namespace {

struct ReplyDeleter {
    void operator()(QNetworkReply* reply) const {
        if (reply) reply->deleteLater();
    }
};

QString transportText(QNetworkReply::NetworkError error, const QString& host) {
    switch (error) {
    case QNetworkReply::HostNotFoundError: return "Failed host lookup: '" + host + "'";
    case QNetworkReply::ConnectionRefusedError: return QStringLiteral("Connection refused");
    case QNetworkReply::RemoteHostClosedError: return QStringLiteral("Connection closed by the server");
    case QNetworkReply::TimeoutError: return QStringLiteral("Connection timed out");
    case QNetworkReply::TemporaryNetworkFailureError: return QStringLiteral("Network temporarily unavailable");
    case QNetworkReply::NetworkSessionFailedError: return QStringLiteral("Network session failed");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError: return QStringLiteral("Proxy error");
    case QNetworkReply::ProtocolFailure: return QStringLiteral("HTTP protocol failure");
    case QNetworkReply::ProtocolUnknownError: return QStringLiteral("Unsupported protocol");
    case QNetworkReply::TooManyRedirectsError: return QStringLiteral("Too many redirects");
    case QNetworkReply::InsecureRedirectError: return QStringLiteral("Redirect to an insecure address refused");
    default: return "Network error " + QString::number(int(error));
    }
}

HttpFailureKind kindOf(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError: return HttpFailureKind::connectionError;
    case QNetworkReply::TimeoutError: return HttpFailureKind::connectionTimeout;
    case QNetworkReply::SslHandshakeFailedError: return HttpFailureKind::badCertificate;
    // Qt reports its own transfer time-out as a cancelled operation; our own aborts are told apart
    // before this mapping, so a cancellation here is that time-out.
    case QNetworkReply::OperationCanceledError: return HttpFailureKind::receiveTimeout;
    default: return HttpFailureKind::unknown;
    }
}

std::chrono::milliseconds pick(const std::optional<std::chrono::milliseconds>& own, std::chrono::milliseconds base) {
    return own ? *own : base;
}

// What the transfer may hold that the body's ceiling has not yet seen: the socket is no longer read once this
// much waits, and the server stops with it, so a busy thread that receives never lets an endless answer run
// gigabytes ahead of the ceiling's check. A few megabytes keep a large playlist's download as fast as unbounded.
constexpr qint64 kTransferBuffer = qint64(4) << 20;

} // namespace

// ---- transfer thread -----------------------------------------------------------------------------------

// Receives the requests marked offThread on a thread of its own, through a client of its own made there
// (its own QNetworkAccessManager, the same options, no interceptors: those ran on the caller's side). A body of
// tens of megabytes then costs the caller's thread nothing but the hand-over of the finished response.
class TransferThread {
public:
    explicit TransferThread(HttpClientOptions options) {
        thread_.setObjectName(QStringLiteral("HTTP transfers"));
        thread_.start();
        context_ = new QObject;
        context_->moveToThread(&thread_);
        options.transferThread = false;
        options.clock = Clock::system();
        QMetaObject::invokeMethod(
            context_, [this, options] { client_ = std::make_unique<HttpClient>(options); },
            Qt::BlockingQueuedConnection);
    }

    ~TransferThread() {
        QMetaObject::invokeMethod(
            context_,
            [this] {
                // A transfer still running ends now as aborted, so its coroutine here finishes instead of
                // waiting for ever on a reply that is gone. Its caller is not resumed: like a request of a
                // client that is destroyed on its own thread, it never ends (its client and the objects
                // around it are going away).
                closing_ = true;
                for (QNetworkReply* reply : client_->manager_->findChildren<QNetworkReply*>()) reply->abort();
                client_.reset();
                context_->deleteLater(); // with the thread's end
            },
            Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }

    TransferThread(const TransferThread&) = delete;
    TransferThread& operator=(const TransferThread&) = delete;

    QCoro::Task<HttpResponse> send(HttpRequest request) {
        struct Outcome {
            std::optional<HttpResponse> response;
            std::exception_ptr error;
        };
        auto outcome = std::make_shared<Outcome>();
        QFutureInterface<void> done;
        done.reportStarted();
        const QFuture<void> finished = done.future();

        // Progress comes back through the future, which also spaces it out; cancelling goes over by the
        // request's number, to a token of the transfer thread's own.
        QFutureWatcher<void> progress;
        if (const auto onProgress = request.options.onProgress) {
            QObject::connect(&progress, &QFutureWatcher<void>::progressValueChanged, &progress,
                             [&progress, onProgress](int received) {
                                 const int total = progress.progressMaximum();
                                 onProgress(received, total > 0 ? total : -1);
                             });
            progress.setFuture(finished);
        }
        const RequestOptions asked = request.options;
        const quint64 number = ++sent_;
        QMetaObject::Connection cancelling;
        if (const auto& token = request.options.cancelToken) {
            cancelling = QObject::connect(token.get(), &CancelToken::cancelled, context_, [this, number] {
                if (const auto it = tokens_.find(number); it != tokens_.end()) it->second->cancel();
            });
        }
        const bool cancelled = request.options.cancelToken && request.options.cancelToken->isCancelled();
        request.options.cancelToken.reset();
        request.options.onProgress = [done](qint64 received, qint64 total) mutable {
            done.setProgressRange(0, int(std::clamp<qint64>(total, 0, std::numeric_limits<int>::max())));
            done.setProgressValue(int(std::clamp<qint64>(received, 0, std::numeric_limits<int>::max())));
        };
        QMetaObject::invokeMethod(context_,
                                  [this, number, cancelled, request = std::move(request), outcome, done]() mutable {
                                      auto token = std::make_shared<CancelToken>();
                                      if (cancelled) token->cancel();
                                      tokens_[number] = token;
                                      request.options.cancelToken = token;
                                      run(number, std::move(request), outcome, done);
                                  });
        co_await finished;
        QObject::disconnect(cancelling);
        // The caller's own hooks go back on what it receives (an error handler may send it again).
        if (outcome->error) {
            try {
                std::rethrow_exception(outcome->error);
            } catch (HttpFailure& failure) {
                failure.request.options = asked;
                if (failure.response) failure.response->request.options = asked;
                throw;
            }
        }
        outcome->response->request.options = asked;
        co_return std::move(*outcome->response);
    }

private:
    // Runs on the transfer thread; the task ends by itself when its reply does.
    template <class Outcome>
    void run(quint64 number, HttpRequest request, std::shared_ptr<Outcome> outcome, QFutureInterface<void> done) {
        [](TransferThread* self, quint64 number, HttpRequest request, std::shared_ptr<Outcome> outcome,
           QFutureInterface<void> done) -> QCoro::Task<> {
            try {
                outcome->response = co_await self->client_->send(std::move(request));
                forCaller(outcome->response->request);
            } catch (HttpFailure& failure) {
                forCaller(failure.request);
                if (failure.response) forCaller(failure.response->request);
                outcome->error = std::current_exception();
            } catch (...) { outcome->error = std::current_exception(); }
            self->tokens_.erase(number);
            if (!self->closing_) done.reportFinished();
        }(this, number, std::move(request), std::move(outcome), std::move(done));
    }

    // What goes back keeps no object of this thread's (its token) and no hook into it.
    static void forCaller(HttpRequest& request) {
        request.options.cancelToken.reset();
        request.options.onProgress = nullptr;
        request.options.onChunk = nullptr;
    }

    QThread thread_;
    QObject* context_ = nullptr;
    std::unique_ptr<HttpClient> client_;                     // on the transfer thread
    std::map<quint64, std::shared_ptr<CancelToken>> tokens_; // on the transfer thread
    std::atomic<quint64> sent_{0};
    bool closing_ = false; // on the transfer thread
};

HttpClient::HttpClient(HttpClientOptions options)
    : options_(std::move(options)), manager_(std::make_unique<SocketNetworkAccessManager>()) {
    if (!options_.clock) options_.clock = Clock::system();
}

HttpClient::~HttpClient() = default;

void HttpClient::addInterceptor(std::shared_ptr<Interceptor> interceptor) {
    interceptors_.push_back(std::move(interceptor));
}

QCoro::Task<HttpResponse> HttpClient::get(QUrl url, RequestOptions options) {
    HttpRequest request;
    request.url = std::move(url);
    request.options = std::move(options);
    co_return co_await fetch(std::move(request));
}

QCoro::Task<HttpResponse> HttpClient::post(QUrl url, QByteArray body, QByteArray contentType, RequestOptions options) {
    HttpRequest request;
    request.method = "POST";
    request.url = std::move(url);
    request.body = std::move(body);
    if (!contentType.isEmpty()) request.setHeader("Content-Type", contentType);
    request.options = std::move(options);
    co_return co_await fetch(std::move(request));
}

QCoro::Task<HttpResponse> HttpClient::fetch(HttpRequest request) {
    for (const auto& [name, value] : options_.headers) {
        if (!http_headers::contains(request.headers, name)) request.headers.append({name, value});
    }
    const auto chain = interceptors_; // a handler added meanwhile does not join a running request

    std::optional<HttpFailure> failure;
    std::optional<HttpResponse> response;
    for (const auto& interceptor : chain) {
        auto decision = co_await interceptor->onRequest(request);
        if (decision.action == InterceptorDecision::Action::answer) {
            response = std::move(decision.response);
            break;
        }
        if (decision.action == InterceptorDecision::Action::refuse) {
            failure = std::move(decision.failure);
            break;
        }
    }

    if (!failure && !response) {
        try {
            response = co_await send(request);
        } catch (const HttpFailure& f) { failure = f; }
        // Only what the server itself did counts: a cancelled request says nothing about it.
        if (response) ServerReachability::instance().report(request.url.host(), true);
        else if (failure && failure->kind != HttpFailureKind::cancel)
            ServerReachability::instance().report(request.url.host(), false);
    }

    if (response) {
        for (const auto& interceptor : chain) {
            auto decision = co_await interceptor->onResponse(*response);
            if (decision.action == InterceptorDecision::Action::answer) {
                response = std::move(decision.response);
                break;
            }
            if (decision.action == InterceptorDecision::Action::refuse) {
                failure = std::move(decision.failure);
                response.reset();
                break;
            }
        }
        if (response) co_return std::move(*response);
    }

    if (request.options.rawFailure) {
        scrubFailure(*failure);
        throw *failure;
    }
    co_return co_await runErrorChain(std::move(*failure));
}

QCoro::Task<HttpResponse> HttpClient::runErrorChain(HttpFailure failure) {
    const auto chain = interceptors_;
    for (const auto& interceptor : chain) {
        InterceptorDecision decision;
        std::exception_ptr raised;
        try {
            decision = co_await interceptor->onError(failure);
        } catch (const HttpFailure& f) { decision = InterceptorDecision::refuse(f); } catch (...) {
            raised = std::current_exception();
        }
        if (raised) {
            HttpFailure wrapped(HttpFailureKind::unknown, failure.request, errorText(raised), raised);
            scrubFailure(wrapped);
            throw wrapped;
        }
        if (decision.action == InterceptorDecision::Action::answer) co_return std::move(*decision.response);
        if (decision.action == InterceptorDecision::Action::refuse) {
            failure = std::move(*decision.failure);
            break;
        }
    }
    scrubFailure(failure);
    throw failure;
}

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request) {
    if (request.options.offThread && options_.transferThread) {
        if (!transfer_) transfer_ = std::make_unique<TransferThread>(options_);
        HttpResponse response = co_await transfer_->send(std::move(request));
        co_return response;
    }
    const auto& token = request.options.cancelToken;
    if (token && token->isCancelled()) {
        throw HttpFailure(HttpFailureKind::cancel, request, QStringLiteral("Request cancelled"));
    }

    QNetworkRequest nr(request.url);
    for (const auto& [name, value] : request.headers) nr.setRawHeader(name, value);
    nr.setTransferTimeout(0); // time-outs are ours (on the injectable clock)
    if (request.url.scheme() == QLatin1String("https")) {
        auto config = QSslConfiguration::defaultConfiguration();
        if (!options_.extraCaCertificates.isEmpty()) config.addCaCertificates(options_.extraCaCertificates);
        nr.setSslConfiguration(config);
    }

    std::unique_ptr<QNetworkReply, ReplyDeleter> reply;
    if (request.method == "GET" && request.body.isEmpty()) reply.reset(manager_->get(nr));
    else if (request.method == "HEAD") reply.reset(manager_->head(nr));
    else reply.reset(manager_->sendCustomRequest(nr, request.method, request.body));
    QNetworkReply* r = reply.get();
    r->setReadBufferSize(kTransferBuffer);

    struct State {
        std::optional<HttpFailureKind> abortedAs;
        std::exception_ptr abortCause;
        QByteArray body;
        qint64 received = 0;
        bool refused = false; // past the byte ceiling: nothing more is read
    };
    auto state = std::make_shared<State>();
    // Aborts from the event loop, never from inside the timer or token signal that asked for it: the
    // abort finishes the reply at once and resumes this coroutine, which then drops those objects.
    const auto abortAs = [r, state](HttpFailureKind kind, std::exception_ptr cause = nullptr) {
        QMetaObject::invokeMethod(
            r,
            [r, state, kind, cause] {
                if (state->abortedAs || r->isFinished()) return;
                state->abortedAs = kind;
                state->abortCause = cause;
                r->abort();
            },
            Qt::QueuedConnection);
    };

    const auto connectTimeout = pick(request.options.connectTimeout, options_.connectTimeout);
    const auto sendTimeout = pick(request.options.sendTimeout, options_.sendTimeout);
    const auto receiveTimeout = pick(request.options.receiveTimeout, options_.receiveTimeout);
    auto connectTimer = options_.clock->createTimer();
    auto sendTimer = options_.clock->createTimer();
    auto receiveTimer = options_.clock->createTimer();
    auto totalTimer = options_.clock->createTimer();
    QObject::connect(totalTimer.get(), &ClockTimer::timeout, r, [abortAs] { abortAs(HttpFailureKind::tooLong); });
    if (request.options.totalTimeout && request.options.totalTimeout->count() > 0)
        totalTimer->start(*request.options.totalTimeout, false);
    const qint64 maxBody = request.options.maxBodyBytes;
    // Past the ceiling nothing more is read, and the reply is aborted at once, from its own signal: an abort
    // queued waited behind every piece of every answer already queued for this thread (six guide rows at a
    // time, the thread busy) while the refused transfer went on.
    const auto overCeiling = [r, state, maxBody](qint64 more) {
        if (maxBody <= 0 || state->refused) return state->refused;
        if (state->received + more <= maxBody) return false;
        state->refused = true;
        if (!state->abortedAs && !r->isFinished()) {
            state->abortedAs = HttpFailureKind::tooLarge;
            r->abort();
        }
        return true;
    };
    QObject::connect(connectTimer.get(), &ClockTimer::timeout, r,
                     [abortAs] { abortAs(HttpFailureKind::connectionTimeout); });
    QObject::connect(sendTimer.get(), &ClockTimer::timeout, r, [abortAs] { abortAs(HttpFailureKind::sendTimeout); });
    QObject::connect(receiveTimer.get(), &ClockTimer::timeout, r,
                     [abortAs] { abortAs(HttpFailureKind::receiveTimeout); });
    if (connectTimeout.count() > 0) connectTimer->start(connectTimeout, false);

    // Connected once the first bytes go out; the send time-out then watches the upload, the receive
    // time-out every silence after the request is out.
    QObject::connect(r, &QNetworkReply::uploadProgress, r, [&, sendTimeout](qint64 sent, qint64) {
        if (sent <= 0) return;
        connectTimer->stop();
        if (sendTimeout.count() > 0) sendTimer->start(sendTimeout, false);
    });
    const auto restartReceive = [&receiveTimer, receiveTimeout] {
        if (receiveTimeout.count() > 0) receiveTimer->start(receiveTimeout, false);
    };
    QObject::connect(r, &QNetworkReply::requestSent, r, [&, restartReceive] {
        connectTimer->stop();
        sendTimer->stop();
        restartReceive();
    });
    const bool headOnly = request.method == "HEAD";
    QObject::connect(r, &QNetworkReply::metaDataChanged, r, [&, r, state, restartReceive, overCeiling, headOnly] {
        connectTimer->stop();
        restartReceive();
        // An answer to HEAD, a 204 or a 304 announces the length of a body it does not send (a 45 MB playlist's
        // HEAD says 45 MB): there is nothing to refuse and no room to make.
        const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (headOnly || status == 204 || status == 304) return;
        // The announced length is room made once: a body of tens of megabytes is then read straight into it
        // instead of growing (and being copied) as it comes. A length past any answer we take is not trusted.
        constexpr qint64 kMostReserved = qint64(512) << 20;
        const qint64 length = r->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (length > 0 && overCeiling(length)) return;
        if (length > 0 && length <= kMostReserved && state->body.capacity() < length) {
            state->body.reserve(length);
            large_pages::advise(state->body.constData(), std::size_t(state->body.capacity()));
        }
    });
    const auto onChunk = request.options.onChunk;
    QObject::connect(r, &QNetworkReply::readyRead, r,
                     [r, state, onChunk, maxBody, &connectTimer, restartReceive, overCeiling] {
                         connectTimer->stop();
                         restartReceive();
                         const qint64 available = r->bytesAvailable();
                         if (available <= 0 || overCeiling(available)) return;
                         state->received += available;
                         if (onChunk) {
                             onChunk(r->readAll());
                             return;
                         }
                         // The body is the one copy of the answer: read straight into it, grown by doubling (large blocks grow
                         // in place, their pages remapped) but never past the ceiling.
                         const qsizetype at = state->body.size();
                         if (at + available > state->body.capacity()) {
                             qint64 room = std::max<qint64>(at + available, 2 * qint64(state->body.capacity()));
                             if (maxBody > 0) room = std::min(room, maxBody);
                             state->body.reserve(room);
                         }
                         state->body.resize(at + available);
                         const qint64 read = r->read(state->body.data() + at, available);
                         state->body.resize(at + std::max<qint64>(read, 0));
                     });
    if (const auto onProgress = request.options.onProgress)
        QObject::connect(r, &QNetworkReply::downloadProgress, r, onProgress);
    if (token) {
        QObject::connect(token.get(), &CancelToken::cancelled, r, [abortAs] { abortAs(HttpFailureKind::cancel); });
    }
    const QString host = request.url.host();
    if (options_.peerCheck) {
        const auto check = options_.peerCheck;
        // Runs before any request byte goes out; aborting here keeps the request from an unpinned peer.
        QObject::connect(r, &QNetworkReply::encrypted, r, [r, check, host, state] {
            if (state->abortedAs || check(r->sslConfiguration().peerCertificateChain(), host)) return;
            state->abortedAs = HttpFailureKind::badCertificate;
            state->abortCause = std::make_exception_ptr(CertificatePinningException(host));
            r->abort();
        });
    }
    QList<QSslError> sslErrors;
    QObject::connect(r, &QNetworkReply::sslErrors, r, [&sslErrors](const QList<QSslError>& errors) {
        sslErrors = errors; // never ignored: the handshake fails
    });

    if (!r->isFinished()) co_await qCoro(r, &QNetworkReply::finished);
    QObject::disconnect(r, nullptr, nullptr, nullptr);
    connectTimer->stop();
    sendTimer->stop();
    receiveTimer->stop();
    totalTimer->stop();

    const qint64 left = r->isOpen() && !state->refused && !state->abortedAs ? r->bytesAvailable() : 0;
    if (left > 0 && !overCeiling(left)) {
        const QByteArray rest = r->readAll();
        if (onChunk) onChunk(rest);
        else state->body += rest;
    }
    // A reply that ended before its refusal could abort it is refused all the same.
    if (state->refused && !state->abortedAs) state->abortedAs = HttpFailureKind::tooLarge;

    if (state->abortedAs == HttpFailureKind::tooLarge || state->abortedAs == HttpFailureKind::tooLong) {
        // A refused answer may have held hundreds of megabytes, in the body and in the reply's buffers: its
        // memory goes back to the system once the reply is gone, not kept by the C library for later.
        state->body = QByteArray();
        QObject::connect(r, &QObject::destroyed, [] { freed_memory::release(); });
    }

    if (state->abortedAs) {
        std::exception_ptr cause = state->abortCause;
        QString message;
        switch (*state->abortedAs) {
        case HttpFailureKind::cancel: message = QStringLiteral("Request cancelled"); break;
        case HttpFailureKind::badCertificate: message = QStringLiteral("Certificate refused"); break;
        case HttpFailureKind::tooLarge:
            message = QStringLiteral("Answer refused: more than %1 bytes").arg(maxBody);
            cause = std::make_exception_ptr(OversizedAnswerException(message));
            break;
        case HttpFailureKind::tooLong:
            message = QStringLiteral("Answer refused: still coming after %1 s")
                          .arg(request.options.totalTimeout ? request.options.totalTimeout->count() / 1000 : 0);
            cause = std::make_exception_ptr(OversizedAnswerException(message));
            break;
        default:
            message = "Timed out (" + toString(*state->abortedAs) + ")";
            cause = std::make_exception_ptr(TransportException(message, int(QNetworkReply::TimeoutError)));
        }
        throw HttpFailure(*state->abortedAs, request, message, cause);
    }

    const auto error = r->error();
    // A body the connection cut short, or that could not be read, is no answer, whatever its status said.
    const bool broken = (error > QNetworkReply::NoError && error <= QNetworkReply::UnknownNetworkError) ||
                        error == QNetworkReply::ProtocolFailure;
    const QVariant statusAttr = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (statusAttr.isValid() && !broken) {
        HttpResponse response;
        response.statusCode = statusAttr.toInt();
        for (const auto& [name, value] : r->rawHeaderPairs()) response.headers.append({name, value});
        response.body = std::move(state->body);
        if (request.options.decodeJson && response.header("Content-Type").toLower().contains("json")) {
            QJsonParseError parseError;
            const auto doc = QJsonDocument::fromJson(response.body, &parseError);
            if (parseError.error == QJsonParseError::NoError) {
                response.json = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
            }
        }
        response.request = request;
        if (response.statusCode >= 200 && response.statusCode < 300) co_return response;
        const int status = response.statusCode;
        throw HttpFailure(HttpFailureKind::badResponse, request,
                          "The server answered with status " + QString::number(status), nullptr, std::move(response));
    }

    const QString text = transportText(error, host);
    if (error == QNetworkReply::SslHandshakeFailedError) {
        QStringList details;
        for (const auto& e : sslErrors) details << e.errorString();
        const QString tlsText = "TLS handshake failed" + (details.isEmpty() ? QString() : ": " + details.join("; "));
        throw HttpFailure(HttpFailureKind::badCertificate, request, tlsText,
                          std::make_exception_ptr(TlsException(tlsText, int(error), sslErrors)));
    }
    throw HttpFailure(kindOf(error), request, text, std::make_exception_ptr(TransportException(text, int(error))));
}
