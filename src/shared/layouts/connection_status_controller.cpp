#include "shared/layouts/connection_status_controller.h"

#include "core/catalogue/catalogue_refresh_signal.h"
#include "core/network/http_client.h"
#include "core/network/server_reachability.h"
#include "core/providers/playlist_address.h"
#include "core/providers/provider_type.h"
#include "core/providers/stream_url_builder.h"
#include "core/router/auth_state_source.h"
#include "l10n/s.h"
#include "platform/clock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

#include <stdexcept>

using namespace std::chrono_literals;

namespace {
constexpr auto kProbeTimeout = 5s;
constexpr auto kProbeInterval = 60s;
const QString kDemoAddress = QStringLiteral("demo://localhost");

// Counts a probe as under way for as long as its frame lives (its end, an error or the controller's end).
struct ProbeCount {
    std::shared_ptr<bool> alive;
    int* running;
    ~ProbeCount() {
        if (*alive) --*running;
    }
};
} // namespace

ConnectionStatusController::ConnectionStatusController(QObject* parent) : QObject(parent) {}

void ConnectionStatusController::componentComplete() {
    if (!timer_) setDependencies(wiredDependencies<ConnectionStatusController>());
}

void ConnectionStatusController::setDependencies(Dependencies dependencies) {
    if (timer_) return;
    activeProfile_ = std::move(dependencies.activeProfile);
    http_ = std::move(dependencies.http);
    AuthStateSource* auth = dependencies.auth;
    clock_ = dependencies.clock ? dependencies.clock : Clock::system();
    timer_ = clock_->createTimer();
    connect(timer_.get(), &ClockTimer::timeout, this, &ConnectionStatusController::checkConnection);
    if (auth) {
        connect(auth, &AuthStateSource::authStateChanged, this, [this, auth] {
            if (auth->authStatus() == AuthStatus::authenticated) checkConnection();
        });
    }
    connect(&CatalogueRefreshSignal::instance(), &CatalogueRefreshSignal::changed, this,
            &ConnectionStatusController::statusChanged);
    connect(&ServerReachability::instance(), &ServerReachability::reported, this,
            &ConnectionStatusController::requestEnded);
    timer_->start(kProbeInterval, true);
    checkConnection();
}

bool ConnectionStatusController::isConnected() const {
    return status_ == connected && !CatalogueRefreshSignal::instance().failing();
}

ConnectionStatusController::~ConnectionStatusController() {
    *alive_ = false;
    if (timer_) timer_->stop();
}

QString ConnectionStatusController::text() const {
    switch (status_) {
    case connected:
        if (CatalogueRefreshSignal::instance().failing()) return S::of()->connectionRefreshFailed(host_);
        return QStringLiteral("Connecté à ") + host_;
    case offline: return QStringLiteral("Hors-ligne — ") + host_ + QStringLiteral(" injoignable");
    case authFailed: return QStringLiteral("Auth échouée sur ") + host_;
    default: return {};
    }
}

QString ConnectionStatusController::extractHost(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return address;
    return url.host();
}

void ConnectionStatusController::checkConnection() {
    probe().then([] {});
}

void ConnectionStatusController::requestEnded(const QString& host, bool answered) {
    // The probe under way decides; its own request ends here too.
    if (probesRunning_ > 0 || host != host_) return;
    const bool reached = status_ == connected || status_ == authFailed;
    if (status_ == checking || status_ == demo || reached == answered) return;
    // Traffic keeps contradicting a probe that disagrees with it for a reason of its own (a server that
    // answers the app but not the probe): one such probe per interval, and the minute's probe counts from it,
    // or a guide visit's hundreds of requests would each send one.
    const qint64 now = clock_->nowMs();
    if (lastTrafficProbeMs_ && now - *lastTrafficProbeMs_ < std::chrono::milliseconds(kProbeInterval).count()) return;
    lastTrafficProbeMs_ = now;
    timer_->start(kProbeInterval, true);
    checkConnection();
}

QCoro::Task<void> ConnectionStatusController::probe() {
    auto alive = alive_;
    ++probesRunning_;
    ProbeCount counted{alive, &probesRunning_};
    try {
        auto lookup = activeProfile_();
        auto profile = co_await std::move(lookup);
        if (!*alive) co_return;
        if (!profile || profile->url == kDemoAddress) {
            setStatus(demo);
        } else {
            // Kept without notifying: it shows with the next status.
            // Without the placeholder, which a strict reading refuses; the host is all that shows.
            host_ = extractHost(PlaylistAddress::rebuild(profile->url, QString()));
            auto check = ProviderType::fromString(profile->profileType) == ProviderType::xtream
                             ? checkXtream(*profile, alive)
                             : checkGeneric(*profile, alive);
            co_await std::move(check);
        }
    } catch (...) {
        if (*alive) setStatus(offline);
    }
    if (*alive) Q_EMIT probeFinished();
}

QCoro::Task<bool> ConnectionStatusController::stillActive(const ProfileData& profile,
                                                          const std::shared_ptr<bool>& alive) {
    if (!*alive) co_return false;
    std::optional<ProfileData> now;
    try {
        auto lookup = activeProfile_();
        now = co_await std::move(lookup);
    } catch (...) { co_return false; }
    co_return *alive&& now && now->id == profile.id;
}

QCoro::Task<void> ConnectionStatusController::checkXtream(ProfileData profile, std::shared_ptr<bool> alive) {
    QUrl url(StreamUrlBuilder::xtreamApi(profile.url));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("username"), profile.username);
    query.addQueryItem(QStringLiteral("password"), profile.password);
    url.setQuery(query);
    RequestOptions options;
    options.connectTimeout = kProbeTimeout;
    options.sendTimeout = kProbeTimeout;
    options.receiveTimeout = kProbeTimeout;
    Status result = offline;
    try {
        if (!http_) throw std::runtime_error("no HTTP client");
        auto request = http_->get(url, options);
        const HttpResponse response = co_await std::move(request);
        result = classifyXtreamAnswer(response);
    } catch (...) { result = offline; }
    if (!*alive) co_return;
    auto check = stillActive(profile, alive);
    if (co_await std::move(check)) setStatus(result);
}

ConnectionStatusController::Status ConnectionStatusController::classifyXtreamAnswer(const HttpResponse& response) {
    // Panels often declare their JSON as a web page: the body decides, not the declared type.
    QJsonValue answer = response.json;
    if (answer.isUndefined()) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(response.body, &error);
        if (error.error == QJsonParseError::NoError)
            answer = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    }
    // A web page, an empty body or any other text is no panel at that address (a block page, a portal, a
    // wrong path): the credentials were never looked at, so this is not a refused sign-in.
    if (answer.isUndefined()) return offline;
    const QJsonValue userInfo =
        answer.isObject() ? answer.toObject().value(QStringLiteral("user_info")) : QJsonValue(QJsonValue::Undefined);
    // Panels answer refused credentials with "auth": 0 inside "user_info"; that is no connection either.
    const bool refused = userInfo.isObject() &&
                         userInfo.toObject().value(QStringLiteral("auth")).toVariant().toInt() == 0 &&
                         userInfo.toObject().contains(QStringLiteral("auth"));
    return (userInfo.isUndefined() || userInfo.isNull() || refused) ? authFailed : connected;
}

QCoro::Task<void> ConnectionStatusController::checkGeneric(ProfileData profile, std::shared_ptr<bool> alive) {
    HttpRequest request;
    request.method = "HEAD";
    // A playlist address is stored with "{cred}" in place of its secret.
    request.url = QUrl(PlaylistAddress::rebuild(profile.url, profile.password));
    request.options.connectTimeout = kProbeTimeout;
    request.options.sendTimeout = kProbeTimeout;
    request.options.receiveTimeout = kProbeTimeout;
    Status result = offline;
    try {
        if (!http_) throw std::runtime_error("no HTTP client");
        auto sent = http_->fetch(request);
        co_await std::move(sent);
        result = connected;
    } catch (const HttpFailure& failure) {
        // A server that answers at all is reachable: a FastOGT server or a portal answers 404 at its root.
        result = ServerReachability::answeredStatus(failure) ? connected : offline;
    } catch (...) { result = offline; }
    if (!*alive) co_return;
    auto check = stillActive(profile, alive);
    if (co_await std::move(check)) setStatus(result);
}

void ConnectionStatusController::setStatus(Status status) {
    status_ = status;
    Q_EMIT statusChanged();
}
