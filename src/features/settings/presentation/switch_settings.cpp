#include "features/settings/presentation/switch_settings.h"

#include "core/di/service_locator.h"
#include "core/network/doh_resolver.h"
#include "core/player/player_manager.h"
#include "core/services/stealth_service.h"
#include "platform/preferences_store.h"

#include <QTimer>

namespace {

// Switching secure DNS off also forgets what it resolved, so switching it on again starts afresh.
QCoro::Task<> applySecureDns(std::shared_ptr<DohResolver> doh, bool on) {
    co_await doh->setEnabled(on);
    if (!on) doh->clearCache();
}

} // namespace

SwitchSettings::SwitchSettings(QObject* parent) : QObject(parent) {
    auto& locator = serviceLocator();
    Services s;
    s.preferences = locator.get<PreferencesStore>();
    if (locator.isRegistered<DohResolver>()) s.doh = locator.get<DohResolver>();
    if (locator.isRegistered<StealthService>()) s.stealth = locator.get<StealthService>();
    if (locator.isRegistered<PlayerManager>()) {
        s.setNormalization = [](bool on) { serviceLocator().get<PlayerManager>()->setNormalization(on); };
        s.setNightAudio = [](bool on) { serviceLocator().get<PlayerManager>()->setNightAudioMode(on); };
    }
    services_ = std::move(s);
    secureDns_ = services_.doh && services_.doh->isEnabled();
    stealth_ = services_.stealth && services_.stealth->isEnabled();
    loadAudio();
}

SwitchSettings::SwitchSettings(Services services, QObject* parent) : QObject(parent), services_(std::move(services)) {
    secureDns_ = services_.doh && services_.doh->isEnabled();
    stealth_ = services_.stealth && services_.stealth->isEnabled();
    loadAudio();
}

void SwitchSettings::loadAudio() {
    // Read after the first frame; a section already gone by then takes nothing (the timer dies with it).
    QTimer::singleShot(0, this, [this] {
        if (!services_.preferences) return;
        normalize_ = services_.preferences->getBool(QStringLiteral("audio_normalize")).value_or(false);
        nightAudio_ = services_.preferences->getBool(QStringLiteral("audio_night_mode")).value_or(false);
        emit changed();
    });
}

bool SwitchSettings::stealthSupported() const { return services_.stealth && services_.stealth->isSupported(); }

void SwitchSettings::setSecureDns(bool on) {
    secureDns_ = on;
    emit changed();
    if (services_.doh) applySecureDns(services_.doh, on);
}

void SwitchSettings::setStealth(bool on) {
    stealth_ = on;
    emit changed();
    if (services_.stealth) services_.stealth->setEnabled(on);
}

void SwitchSettings::setAudioNormalization(bool on) {
    normalize_ = on;
    emit changed();
    if (services_.setNormalization) services_.setNormalization(on);
}

void SwitchSettings::setAudioNightMode(bool on) {
    nightAudio_ = on;
    emit changed();
    if (services_.setNightAudio) services_.setNightAudio(on);
}
