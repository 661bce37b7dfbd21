#include "cast_controller.h"

#include "core/cast/cast_service.h"
#include "core/di/service_locator.h"

#include <QPointer>

#include <QCoro/QCoroTask>

namespace {

// The service is a parameter, so it outlives the picker that started the task.
QCoro::Task<> discoverInto(QPointer<CastController> picker, std::shared_ptr<CastService> service,
                           std::function<void(CastController*, QList<CastReceiver>)> done) {
    QList<CastReceiver> found = co_await service->discoverDevices();
    if (picker) done(picker, std::move(found));
}

QCoro::Task<> connectThen(QPointer<CastController> picker, std::shared_ptr<CastService> service, CastReceiver device,
                          std::function<void(CastController*, bool)> done) {
    const bool ok = co_await service->connectToDevice(device);
    if (picker) done(picker, ok);
}

} // namespace

CastController::CastController(QObject* parent) : QObject(parent), devices_(this) {}

CastController::~CastController() = default;

void CastController::setService(std::shared_ptr<CastService> service) {
    attach(std::move(service));
    Q_EMIT changed();
}

void CastController::attach(std::shared_ptr<CastService> service) {
    if (service_) QObject::disconnect(service_.get(), nullptr, this, nullptr);
    service_ = std::move(service);
    if (service_) connect(service_.get(), &CastService::changed, this, &CastController::changed);
}

CastService* CastController::service() {
    // Reached from a property read: nothing is announced, the value read is already the service's.
    if (!service_ && serviceLocator().isRegistered<CastService>()) attach(serviceLocator().get<CastService>());
    return service_.get();
}

bool CastController::connected() const {
    auto* self = const_cast<CastController*>(this);
    return self->service() && service_->connectionState() == CastConnectionState::connected;
}

QString CastController::connectedName() const {
    auto* self = const_cast<CastController*>(this);
    if (!self->service() || !service_->device()) return QStringLiteral("Appareil");
    return service_->device()->displayName;
}

void CastController::discover() {
    if (!service()) return;
    searching_ = true;
    errorText_.clear();
    Q_EMIT changed();
    discoverInto(this, service_, [](CastController* c, QList<CastReceiver> found) {
        c->devices_.setDevices(std::move(found));
        c->searching_ = false;
        Q_EMIT c->changed();
    });
}

void CastController::connectTo(int row) {
    if (!service() || row < 0 || row >= devices_.devices().size()) return;
    const CastReceiver device = devices_.devices().at(row);
    searching_ = true;
    Q_EMIT changed();
    connectThen(this, service_, device, [device](CastController* c, bool ok) {
        if (ok) {
            Q_EMIT c->connectSucceeded(device.displayName);
            return;
        }
        c->searching_ = false;
        c->errorText_ = QStringLiteral("Échec de connexion à ") + device.displayName;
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
    [](std::shared_ptr<CastService> s, QString url, bool live) -> QCoro::Task<> {
        co_await s->loadMedia(std::move(url), live);
    }(service_, streamUrl, isLive);
}
