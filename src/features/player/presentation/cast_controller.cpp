/*
 * Shows a shared cast service to QML: connection state is read straight from the service, while
 * the search flag, error text and device list are kept here. The service is fetched on first use,
 * and attaching to it forwards its change signal and turns its events into notices if this
 * controller announces. Searches and connections run as detached coroutines, which hold the
 * service strongly and the controller weakly, and hand their result to a callback only if the
 * controller still exists.
 */
#include "cast_controller.h"

#include "core/cast/cast_service.h"
#include "l10n/s.h"

#include <QPointer>

#include <QCoro/QCoroTask>

namespace {

// The service is a parameter, so it outlives the picker that started the task.
QCoro::Task<> discoverInto(QPointer<CastController> picker, std::shared_ptr<CastService> service,
                           std::function<void(CastController*, QList<CastReceiver>)> done) {
    QList<CastReceiver> found = co_await service->discoverDevices();
    // The pointer is tested after the wait, because the picker can be destroyed while the search
    // runs; the result is then dropped.
    if (picker) done(picker, std::move(found));
}

// The device is taken by value, so the coroutine's frame has its own copy throughout the attempt.
QCoro::Task<> connectThen(QPointer<CastController> picker, std::shared_ptr<CastService> service, CastReceiver device,
                          std::function<void(CastController*, CastConnectFailure)> done) {
    const CastConnectFailure failure = co_await service->connectWithReason(device);
    if (picker) done(picker, failure);
}

} // namespace

CastController::CastController(QObject* parent) : QObject(parent), devices_(this) {}

CastController::~CastController() = default;

void CastController::setDependencies(Dependencies dependencies) {
    // Attaching alone is silent, so the signal that follows makes bindings read the new service's
    // state again.
    attach(std::move(dependencies.service));
    Q_EMIT changed();
}

void CastController::setAnnounces(bool announces) {
    if (announces_ == announces) return;
    announces_ = announces;
    // The subscriptions are made on first use of the service; this one must not wait for a read.
    service();
    Q_EMIT announcesChanged();
}

void CastController::attach(std::shared_ptr<CastService> service) {
    // Drops every subscription to the old service, so a replaced one no longer triggers notices
    // here, and attaching the same one twice does not double them.
    if (service_) QObject::disconnect(service_.get(), nullptr, this, nullptr);
    service_ = std::move(service);
    if (!service_) return;
    connect(service_.get(), &CastService::changed, this, &CastController::changed);
    connect(service_.get(), &CastService::mediaLoaded, this, [this](const QString& name) {
        // The flag is read when the event arrives, not when subscribing, so turning announcements
        // on or off needs no reconnecting.
        if (announces_) Q_EMIT notice(S::of()->castPlayingOn(name), QStringLiteral("success"));
    });
    connect(service_.get(), &CastService::mediaFailed, this, [this](const QString& name, CastMediaError error) {
        if (announces_) Q_EMIT notice(mediaErrorText(error, name), QStringLiteral("error"));
    });
    connect(service_.get(), &CastService::connectionLost, this, [this](const QString& name) {
        if (announces_) Q_EMIT notice(S::of()->castConnectionLost(name), QStringLiteral("error"));
    });
    connect(service_.get(), &CastService::playbackStopped, this, [this](const QString& name) {
        if (announces_) Q_EMIT notice(S::of()->castStoppedOn(name), QStringLiteral("info"));
    });
}

// Fetches and subscribes once, then returns the same service. If the wiring gave null, nothing is
// remembered and the next call asks again, so callers must check the result.
CastService* CastController::service() {
    // Reached from a property read: nothing is announced, the value read is already the service's.
    if (!service_) attach(wiredDependencies<CastController>().service);
    return service_.get();
}

bool CastController::connected() const {
    // The getter is const, yet a first read may have to fetch the service and subscribe to it.
    // After a non-null result, service_ can be used directly.
    auto* self = const_cast<CastController*>(this);
    return self->service() && service_->connectionState() == CastConnectionState::connected;
}

bool CastController::connecting() const {
    auto* self = const_cast<CastController*>(this);
    return self->service() && service_->connectionState() == CastConnectionState::connecting;
}

QString CastController::connectedName() const {
    auto* self = const_cast<CastController*>(this);
    if (!self->service() || !service_->device()) return QStringLiteral("Appareil");
    return service_->device()->displayName;
}

QString CastController::deviceId() const {
    auto* self = const_cast<CastController*>(this);
    if (!self->service() || !service_->device()) return {};
    return service_->device()->serviceName;
}

QString CastController::failureText(CastConnectFailure failure, const QString& name) {
    switch (failure) {
    case CastConnectFailure::noAnswer: return S::of()->castNoAnswer(name);
    case CastConnectFailure::launchRefused: return S::of()->castLaunchRefused(name);
    case CastConnectFailure::connectionRefused: return S::of()->castConnectionRefused(name);
    case CastConnectFailure::timedOut: return S::of()->castTimedOut(name);
    // Success and cancellation share the empty text, which connectTo stores as "no error" after a
    // cancelled attempt.
    case CastConnectFailure::none:
    case CastConnectFailure::cancelled: break;
    }
    return {};
}

QString CastController::mediaErrorText(CastMediaError error, const QString& name) {
    switch (error) {
    case CastMediaError::loadFailed: return S::of()->castLoadFailed(name);
    case CastMediaError::loadCancelled: return S::of()->castLoadCancelled(name);
    // Leaves the switch for the text below it, which also serves a value outside the listed ones.
    case CastMediaError::invalidRequest: break;
    }
    return S::of()->castInvalidRequest(name);
}

void CastController::discover() {
    if (!service()) return;
    searching_ = true;
    errorText_.clear();
    // Sent before the search starts, so the view shows the searching state and loses the old error
    // while waiting.
    Q_EMIT changed();
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    discoverInto(this, service_, [](CastController* c, QList<CastReceiver> found) {
        c->devices_.setDevices(std::move(found));
        c->searching_ = false;
        Q_EMIT c->changed();
    });
}

void CastController::connectTo(int row) {
    // With two devices listed, rows 0 and 1 pass, while -1 and 2 are ignored without an error.
    if (!service() || row < 0 || row >= devices_.devices().size()) return;
    // A copy, since a search finishing during the attempt replaces the list a reference would
    // point into.
    const CastReceiver device = devices_.devices().at(row);
    errorText_.clear();
    Q_EMIT changed();
    connectThen(this, service_, device, [device](CastController* c, CastConnectFailure failure) {
        if (failure == CastConnectFailure::none) {
            // No changed signal is sent here: the connection state belongs to the service, whose
            // own signal is forwarded.
            Q_EMIT c->connectSucceeded(device.displayName);
            return;
        }
        // A cancelled attempt goes back to the list without a word.
        c->errorText_ = failureText(failure, device.displayName);
        Q_EMIT c->changed();
    });
}

void CastController::disconnectDevice() {
    if (!service()) return;
    // Started and left to run: the service is kept by the task's frame.
    [](std::shared_ptr<CastService> s) -> QCoro::Task<> { co_await s->disconnect(); }(service_);
}

void CastController::sendStream(const QString& streamUrl, bool isLive) {
    if (!service()) return;
    // The lambda captures nothing because it is destroyed at the end of this statement, whereas
    // parameters live in the coroutine's frame until the load ends.
    [](std::shared_ptr<CastService> s, QString url, bool live) -> QCoro::Task<> {
        co_await s->loadMedia(std::move(url), live);
    }(service_, streamUrl, isLive);
}
