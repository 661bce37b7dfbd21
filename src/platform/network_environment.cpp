/*
 * Reports the kind of connection through QNetworkInformation and resolves host names within a time
 * limit. A lookup is a race: the resolver's callback and the clock's timer both call finish() on
 * one LookupRelay, the first call wins, and its signal wakes the waiting coroutine. The relay
 * belongs to that coroutine, and both callbacks reach it through a guarded pointer.
 */
#include "platform/network_environment.h"

#include "platform/clock.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInformation>
#include <QPointer>

#include <QCoro/QCoroSignal>

namespace {

// Carries the lookup's answer or the time-out to the waiting coroutine, whichever comes first.
class LookupRelay : public QObject {
    Q_OBJECT
public:
    void finish(HostLookupResult result) {
        // The loser of the race must neither overwrite the first result nor wake the coroutine
        // again.
        if (done_) return;
        done_ = true;
        result_ = std::move(result);
        emit finished();
    }
    bool done() const { return done_; }
    const HostLookupResult& result() const { return result_; }

Q_SIGNALS:
    void finished();

private:
    bool done_ = false;
    HostLookupResult result_;
};

class SystemNetworkEnvironment final : public NetworkEnvironment {
public:
    explicit SystemNetworkEnvironment(std::shared_ptr<Clock> clock) : clock_(std::move(clock)) {}

    QString connectionKind() override {
        // The backend is loaded on first use. When none fits, instance() stays null and the next
        // call tries again.
        if (!QNetworkInformation::instance())
            QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
        const QNetworkInformation* info = QNetworkInformation::instance();
        if (!info) return QStringLiteral("other");
        // Checked before the medium, so a known medium without a connection still gives "none". An
        // unknown reachability goes on to the medium.
        if (info->reachability() == QNetworkInformation::Reachability::Disconnected) return QStringLiteral("none");
        switch (info->transportMedium()) {
        case QNetworkInformation::TransportMedium::WiFi: return QStringLiteral("wifi");
        case QNetworkInformation::TransportMedium::Ethernet: return QStringLiteral("ethernet");
        case QNetworkInformation::TransportMedium::Cellular: return QStringLiteral("mobile");
        case QNetworkInformation::TransportMedium::Bluetooth: return QStringLiteral("bluetooth");
        case QNetworkInformation::TransportMedium::Unknown: break;
        }
        return QStringLiteral("other");
    }

    QCoro::Task<HostLookupResult> lookupHost(QString host, std::chrono::milliseconds wait) override {
        auto relay = std::make_unique<LookupRelay>();
        QPointer<LookupRelay> target = relay.get();
        const int id = QHostInfo::lookupHost(host, relay.get(), [target](const QHostInfo& info) {
            if (!target) return;
            HostLookupResult result;
            if (info.error() != QHostInfo::NoError) {
                result.outcome = HostLookupResult::Outcome::failed;
            } else {
                // A lookup that ends without error or addresses keeps the default outcome,
                // answered, with an empty list.
                for (const QHostAddress& address : info.addresses()) result.addresses << address.toString();
            }
            target->finish(result);
        });
        auto timer = clock_->createTimer();
        QObject::connect(timer.get(), &ClockTimer::timeout, relay.get(), [target] {
            if (target) target->finish(HostLookupResult{HostLookupResult::Outcome::timedOut, {}});
        });
        timer->start(wait, false);
        // Awaiting a signal that has already been emitted would never resume, so the wait is
        // skipped if finish() has run by now.
        if (!relay->done()) co_await qCoro(relay.get(), &LookupRelay::finished);
        timer->stop();
        // After a time-out the lookup is still pending and is dropped here; after an answer there
        // is nothing left to abort.
        QHostInfo::abortHostLookup(id);
        co_return relay->result();
    }

private:
    std::shared_ptr<Clock> clock_;
};

} // namespace

std::shared_ptr<NetworkEnvironment> NetworkEnvironment::system(std::shared_ptr<Clock> clock) {
    // A null clock selects the system one.
    return std::make_shared<SystemNetworkEnvironment>(clock ? std::move(clock) : Clock::system());
}

#include "network_environment.moc"
