/*
 * Runs five checks in sequence as coroutines and shows their progress in a list model. _runAll()
 * fixes the profile for the run and hands each check to _runTest(), which awaits its outcome and
 * writes it through _setResult(). The indexes of failed checks gather in failedTests_, from which
 * tips() picks its advice. The indexes 0 to 4 tie the table in ensureTests(), the calls in
 * _runAll() and the tests in tips() together, so they have to change together. The page can be
 * destroyed during a wait, so _runAll() and _runTest() look at a shared flag before they touch
 * members again.
 */
#include "features/settings/presentation/network_diagnostic_page.h"

#include "core/errors/failure_text.h"
#include "core/network/http_client.h"
#include "core/network/network_module.h"
#include "core/providers/playlist_address.h"
#include "platform/clock.h"
#include "platform/network_environment.h"

#include <QUrl>

QVariant DiagnosticCheckModel::data(const QModelIndex& index, int role) const {
    // A valid index has no negative row, so only the upper end needs a test.
    if (!index.isValid() || index.row() >= rows_.size()) return {};
    const Row& row = rows_[index.row()];
    switch (role) {
    case NameRole: return row.name;
    case IconRole: return row.icon;
    case StatusRole: return row.status;
    case DetailRole: return row.detail;
    default: return {};
    }
}

QHash<int, QByteArray> DiagnosticCheckModel::roleNames() const {
    return {{NameRole, "name"}, {IconRole, "icon"}, {StatusRole, "status"}, {DetailRole, "detail"}};
}

// The rows are swapped between the two reset calls, so views drop their old indexes and read the
// list anew.
void DiagnosticCheckModel::reset(QList<Row> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void DiagnosticCheckModel::update(int index, int status, const QString& detail) {
    if (index < 0 || index >= rows_.size()) return;
    rows_[index].status = status;
    rows_[index].detail = detail;
    // Naming the two roles that changed spares the views from reading the name and icon again.
    emit dataChanged(this->index(index), this->index(index), {StatusRole, DetailRole});
}

namespace {

const QString kNoProfile = QStringLiteral("Aucun profil actif");
const QString kUnexpected = QStringLiteral("Erreur inattendue");

// How a probe failed: a refused endless answer is told as every screen tells it, the other kinds by name.
QString failureWords(const HttpFailure& failure) {
    if (failure.kind == HttpFailureKind::tooLarge || failure.kind == HttpFailureKind::tooLong)
        return failureText(FailureKind::oversizedAnswer);
    return toString(failure.kind);
}

// Both HTTP checks build their client from these options, with separate limits of five seconds for
// connecting and for receiving.
HttpClientOptions transportFor(const NetworkDiagnosticPage::Dependencies& services) {
    HttpClientOptions options;
    options.headers = {{"User-Agent", NetworkModule::kUserAgent}};
    options.connectTimeout = std::chrono::seconds(5);
    options.receiveTimeout = std::chrono::seconds(5);
    options.clock = services.clock;
    options.extraCaCertificates = services.extraCaCertificates;
    return options;
}

} // namespace

NetworkDiagnosticPage::NetworkDiagnosticPage(QObject* parent)
    : QObject(parent), model_(new DiagnosticCheckModel(this)) {
    // The rows exist from construction on, so the screen can list the checks as idle before the
    // first run.
    ensureTests();
}

// A waiting coroutine holds its own copy of this pointer, so the flag outlives the page and tells
// the coroutine, once resumed, that the page is gone.
NetworkDiagnosticPage::~NetworkDiagnosticPage() { *alive_ = false; }

void NetworkDiagnosticPage::setDependencies(Dependencies dependencies) {
    // The bundle is shared so that a check can hold on to it across a wait. Calling this during a
    // run gives later checks the new bundle, while a check already waiting keeps the old one.
    services_ = std::make_shared<Dependencies>(std::move(dependencies));
    if (!services_->clock) services_->clock = Clock::system();
}

void NetworkDiagnosticPage::ensureTests() {
    if (!_tests.isEmpty()) return;
    _tests = {
        {QStringLiteral("Connexion Internet"), QStringLiteral("wifi")},
        {QStringLiteral("Résolution DNS"), QStringLiteral("dns")},
        {QStringLiteral("Détection VPN"), QStringLiteral("vpn_lock")},
        {QStringLiteral("Serveur fournisseur"), QStringLiteral("cloud")},
        {QStringLiteral("Test de flux"), QStringLiteral("play_circle")},
    };
    QList<DiagnosticCheckModel::Row> rows;
    // The model carries the status as a number in the order of TestStatus: idle 0, running 1, pass
    // 2, fail 3, warning 4.
    for (const DiagResult& r : _tests) rows << DiagnosticCheckModel::Row{r.name, r.icon, int(r.status), r.detail};
    model_->reset(rows);
}

QStringList NetworkDiagnosticPage::tips() const {
    QStringList out;
    // Results are partial during a run, so advice waits for the changed() signal that ends it.
    // Checks 3 and 4 share one tip: if both fail, it appears once.
    if (isRunning_) return out;
    if (failedTests_.contains(0)) out << QStringLiteral("Vérifiez votre connexion WiFi ou données mobiles");
    // Check 2 ends in pass or warning, never in fail, so its tip ("Certains fournisseurs nécessitent un
    // VPN…") has no failure to follow and is not shown.
    if (failedTests_.contains(3) || failedTests_.contains(4))
        out << QStringLiteral(
            "Le serveur de votre fournisseur est injoignable. Vérifiez l'URL ou contactez votre fournisseur");
    return out;
}

// A QCoro task starts at once, so this runs up to the first real wait and returns; the dropped
// task then carries on by itself.
void NetworkDiagnosticPage::runAll() { _runAll(); }

QCoro::Task<> NetworkDiagnosticPage::_runAll() {
    if (isRunning_) co_return;
    if (!services_) setDependencies(wiredDependencies<NetworkDiagnosticPage>());
    // Set before the first wait, so a second call during the run finds it and leaves.
    isRunning_ = true;
    failedTests_.clear();
    // Old results are cleared before the first check starts, so that none from the last run stands
    // beside a new one.
    for (int i = 0; i < _tests.size(); ++i) _setResult(i, TestStatus::idle, QString());

    // Read once, here: a sign-in change during the run does not move the checks to another server.
    runProfile_ = services_->signedInProfile ? services_->signedInProfile() : std::nullopt;
    // The address is absent exactly when the profile is. Both are members because checks 3 and 4
    // take them by reference.
    runAddress_ = runProfile_ ? std::optional<QString>(runProfile_->url) : std::nullopt;
    // The pointer is copied into the coroutine's frame, since the member itself cannot be read
    // once the page is destroyed.
    const auto alive = alive_;

    // A failed check does not stop the later ones. The lambda is a plain function that returns the
    // member coroutine's task, so that coroutine does not depend on the lambda's capture.
    co_await _runTest(0, [this] { return _checkInternet(); });
    if (!*alive) co_return;
    co_await _runTest(1, [this] { return _checkDns(); });
    if (!*alive) co_return;
    co_await _runTest(2, [this] { return _checkVpn(); });
    if (!*alive) co_return;
    co_await _runTest(3, [this] { return _checkServer(runAddress_); });
    if (!*alive) co_return;
    co_await _runTest(4, [this] { return _checkStream(runProfile_); });
    if (!*alive) co_return;
    // This is reached only with the page alive. The signal after it makes bindings read both the
    // running flag and the tips.
    isRunning_ = false;
    emit changed();
}

QCoro::Task<> NetworkDiagnosticPage::_runTest(int index, Check check) {
    const auto alive = alive_;
    _setResult(index, TestStatus::running, QString());
    // The outcome starts as a failure, so a check that throws still ends as failed, with a text to
    // show.
    Outcome outcome{TestStatus::fail, kUnexpected};
    try {
        outcome = co_await check();
    } catch (...) {
        // Every check turns its own errors into an outcome; this only keeps a check from staying running.
    }
    if (!*alive) co_return;
    _setResult(index, outcome.status, outcome.detail);
    // A warning is not recorded, so it brings no tip.
    if (outcome.status == TestStatus::fail) failedTests_.insert(index);
}

// The same row is held in _tests and in the model; writing both here keeps results() and the list
// on screen in step.
void NetworkDiagnosticPage::_setResult(int index, TestStatus status, const QString& detail) {
    if (index < 0 || index >= _tests.size()) return;
    _tests[index].status = status;
    _tests[index].detail = detail;
    model_->update(index, int(status), detail);
    emit changed();
}

QCoro::Task<NetworkDiagnosticPage::Outcome> NetworkDiagnosticPage::_checkInternet() {
    try {
        const QString kind = services_->network->connectionKind();
        if (kind == QLatin1String("none"))
            co_return Outcome{TestStatus::fail, QStringLiteral("Aucune connectivité détectée")};
        // Any kind other than "none" passes and is shown in capitals: "wifi" gives "Connecté via
        // WIFI".
        co_return Outcome{TestStatus::pass, QStringLiteral("Connecté via ") + kind.toUpper()};
    } catch (const std::exception& e) {
        co_return Outcome{TestStatus::fail, QStringLiteral("Erreur: ") + QString::fromUtf8(e.what())};
    }
}

QCoro::Task<NetworkDiagnosticPage::Outcome> NetworkDiagnosticPage::_checkDns() {
    // The local copy keeps the services alive during the wait, even if the page goes or gets new
    // ones.
    const auto services = services_;
    HostLookupResult result;
    try {
        result = co_await services->network->lookupHost(services->lookupHost, std::chrono::seconds(5));
    } catch (...) { result.outcome = HostLookupResult::Outcome::timedOut; }
    // An exception from the lookup was recorded as timedOut above, so it leaves the switch and
    // gets the text the two cases share.
    switch (result.outcome) {
    case HostLookupResult::Outcome::answered:
        // An answered lookup may still hold no address, and first() needs a list that is not
        // empty.
        if (result.addresses.isEmpty()) co_return Outcome{TestStatus::fail, QStringLiteral("Aucune adresse retournée")};
        co_return Outcome{TestStatus::pass, QStringLiteral("Résolu → ") + result.addresses.first()};
    case HostLookupResult::Outcome::failed:
        co_return Outcome{TestStatus::fail, QStringLiteral("Résolution DNS impossible")};
    case HostLookupResult::Outcome::timedOut: break;
    }
    co_return Outcome{TestStatus::fail, QStringLiteral("Timeout ou erreur réseau")};
}

QCoro::Task<NetworkDiagnosticPage::Outcome> NetworkDiagnosticPage::_checkVpn() {
    const auto services = services_;
    try {
        const bool active = co_await services->vpnActive();
        if (active) co_return Outcome{TestStatus::pass, QStringLiteral("VPN actif détecté")};
        co_return Outcome{TestStatus::warning, QStringLiteral("Aucun VPN détecté")};
    } catch (...) {}
    co_return Outcome{TestStatus::warning, QStringLiteral("Détection impossible")};
}

QString NetworkDiagnosticPage::probeTarget(const QString& address) {
    // A playlist address is stored with "{cred}" in place of its secret, which a strict reading refuses;
    // only the server is probed, so it goes without.
    const QUrl url(PlaylistAddress::rebuild(address, QString()), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) return address;
    const QString scheme = url.scheme().toLower();
    const int defaultPort = scheme == QLatin1String("http") ? 80 : scheme == QLatin1String("https") ? 443 : -1;
    // port() gives the written port or else the default passed in: http with 8080 gives 8080, http
    // with none gives 80, and another scheme with none gives -1.
    const int port = url.port(defaultPort);
    QString host = url.host(QUrl::FullyEncoded);
    // QUrl returns an IPv6 host without its brackets. They are put back, as its colons would
    // otherwise be read as the start of a port: "::1" becomes "[::1]".
    if (host.contains(QLatin1Char(':'))) host = QLatin1Char('[') + host + QLatin1Char(']');
    QString target = scheme + QStringLiteral("://") + host;
    // A scheme without a default port and no port written gives none (rather than ":0").
    if (port >= 0 && port != 80 && port != 443) target += QLatin1Char(':') + QString::number(port);
    return target;
}

QCoro::Task<NetworkDiagnosticPage::Outcome> NetworkDiagnosticPage::_checkServer(const std::optional<QString>& address) {
    // Having no profile is a warning and not a failure, so tips() does not blame the provider's
    // server for it.
    if (!address || address->isEmpty()) co_return Outcome{TestStatus::warning, kNoProfile};
    const auto services = services_;
    HttpRequest request;
    // HEAD asks for no body, which is enough here because any status counts as reachable.
    request.method = "HEAD";
    request.url = QUrl(probeTarget(*address));
    request.options.rawFailure = true;
    HttpClient client(transportFor(*services));
    try {
        const HttpResponse response = co_await client.fetch(request);
        co_return Outcome{TestStatus::pass, QStringLiteral("Serveur joignable (%1)").arg(response.statusCode)};
    } catch (const HttpFailure& failure) {
        // An error status still proves that a server answered, so a 404 passes; a failure without
        // a status is what counts as unreachable.
        if (failure.response && failure.response->statusCode > 0)
            co_return Outcome{TestStatus::pass,
                              QStringLiteral("Serveur joignable (%1)").arg(failure.response->statusCode)};
        co_return Outcome{TestStatus::fail, QStringLiteral("Serveur injoignable — ") + failureWords(failure)};
    } catch (...) {}
    co_return Outcome{TestStatus::fail, kUnexpected};
}

QUrl NetworkDiagnosticPage::apiAddress(const Profile& profile) {
    // The name and password may hold characters that have a meaning in a query: "a&b" becomes
    // "a%26b", where a bare "&" would start another parameter. The encoded text is plain ASCII, so
    // reading it as Latin-1 loses nothing.
    const auto encode = [](const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); };
    const QString address = profile.url + QStringLiteral("/player_api.php?username=") + encode(profile.username) +
                            QStringLiteral("&password=") + encode(profile.password) +
                            QStringLiteral("&action=get_live_categories");
    // The text is read as already encoded, so "%26" stays as it is and does not become "%2526".
    return QUrl::fromEncoded(address.toUtf8(), QUrl::TolerantMode);
}

QCoro::Task<NetworkDiagnosticPage::Outcome> NetworkDiagnosticPage::_checkStream(const std::optional<Profile>& profile) {
    if (!profile) co_return Outcome{TestStatus::warning, kNoProfile};
    const auto services = services_;
    HttpRequest request;
    request.url = apiAddress(*profile);
    request.options.rawFailure = true;
    HttpClient client(transportFor(*services));
    try {
        const HttpResponse response = co_await client.fetch(request);
        // Only the status is judged. A response returned with any status other than 200 ends as a
        // warning.
        if (response.statusCode == 200)
            co_return Outcome{TestStatus::pass, QStringLiteral("Fournisseur répond correctement")};
        co_return Outcome{TestStatus::warning, QStringLiteral("Réponse inattendue (%1)").arg(response.statusCode)};
    } catch (const HttpFailure& failure) {
        // Zero stands for a failure that brought no response; it matches neither refusal below and
        // so ends as a failure.
        const int status = failure.response ? failure.response->statusCode : 0;
        // These two statuses show that the server answered and turned the credentials down. As a
        // warning they keep tips() from calling it unreachable.
        if (status == 401 || status == 403)
            co_return Outcome{TestStatus::warning,
                              QStringLiteral("Credentials refusés (%1) — serveur joignable").arg(status)};
        co_return Outcome{TestStatus::fail, QStringLiteral("Flux inaccessible — ") + failureWords(failure)};
    } catch (...) {}
    co_return Outcome{TestStatus::fail, kUnexpected};
}
