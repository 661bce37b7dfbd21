/*
 * Runs the VPN check and the geolocation lookup as coroutines that leave their QObject alone once
 * it is gone. check() and load() each start one with a guarded pointer and a closure; the closure
 * stores the whole answer, then emits changed() once. A load goes through a loading state first,
 * while a check keeps its last answer until the new one arrives.
 */
#include "shared/widgets/network_status_models.h"

#include "core/services/geo_service.h"
#include "core/services/vpn_detector.h"

#include <QPointer>

namespace {

QCoro::Task<> runCheck(QPointer<VpnStatusCheck> target, std::function<void(bool)> apply) {
    const bool active = co_await VpnDetector::isVpnActive();
    if (target) apply(active);
}

} // namespace

void VpnStatusCheck::check() {
    runCheck(this, [this](bool active) {
        known_ = true;
        active_ = active;
        emit changed();
    });
}

GeoInfoLoader::GeoInfoLoader(QObject* parent) : QObject(parent) {}
GeoInfoLoader::~GeoInfoLoader() = default;

std::shared_ptr<GeoService> GeoInfoLoader::service() {
    if (!service_) setDependencies(wiredDependencies<GeoInfoLoader>());
    return service_;
}

namespace {

// The service is held by value, so it outlives the wait even if the loader is destroyed meanwhile.
QCoro::Task<> runLoad(QPointer<GeoInfoLoader> target, std::shared_ptr<GeoService> service,
                      std::function<void(const std::optional<GeoIpInfo>&)> apply) {
    const auto info = co_await service->getGeoInfo();
    if (target) apply(info);
}

} // namespace

void GeoInfoLoader::load() {
    const auto geo = service();
    if (!geo || !geo->available()) {
        loading_ = false;
        failed_ = false;
        available_ = false;
        emit changed();
        return;
    }
    loading_ = true;
    failed_ = false;
    emit changed();
    runLoad(this, geo, [this](const std::optional<GeoIpInfo>& info) {
        loading_ = false;
        // An empty answer clears hasInfo_ but leaves the earlier texts in place, so readers must
        // go by hasInfo_.
        failed_ = !info;
        hasInfo_ = info.has_value();
        if (info) {
            ip_ = info->ip;
            country_ = info->country;
            city_ = info->city;
            region_ = info->region;
            isp_ = info->isp;
            flag_ = info->flagEmoji();
            isProxy_ = info->isProxy;
        }
        emit changed();
    });
}

void GeoInfoLoader::refresh() {
    if (const auto geo = service()) geo->invalidateCache();
    load();
}
