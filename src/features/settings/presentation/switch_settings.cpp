/*
 * Holds the shown value of four switches and passes each flip on to the service or function behind
 * it. Dependencies come through the constructor or the setter, or else from the wiring once QML
 * has completed the object. A setter stores the value and emits changed() before it calls out, so
 * the switch does not wait for that work.
 */
#include "features/settings/presentation/switch_settings.h"

#include "core/network/doh_resolver.h"
#include "core/services/stealth_service.h"
#include "platform/preferences_store.h"

#include <QTimer>

namespace {

// Switching secure DNS off also forgets what it resolved, so switching it on again starts afresh.
QCoro::Task<> applySecureDns(std::shared_ptr<DohResolver> doh, bool on) {
    // The by-value shared_ptr lives in the coroutine's frame, so the resolver outlasts this wait
    // even if the settings section is destroyed meanwhile.
    co_await doh->setEnabled(on);
    if (!on) doh->clearCache();
}

} // namespace

SwitchSettings::SwitchSettings(QObject* parent) : QObject(parent) {}

SwitchSettings::SwitchSettings(Dependencies dependencies, QObject* parent) : QObject(parent) {
    setDependencies(std::move(dependencies));
}

void SwitchSettings::setDependencies(Dependencies dependencies) {
    services_ = std::move(dependencies);
    hasDependencies_ = true;
    // Availability comes first and also covers a null resolver; one that is enabled but
    // unavailable shows as off.
    secureDns_ = secureDnsAvailable() && services_.doh->isEnabled();
    stealth_ = services_.stealth && services_.stealth->isEnabled();
    emit changed();
    loadAudio();
}

void SwitchSettings::componentComplete() {
    if (!hasDependencies_) setDependencies(wiredDependencies<SwitchSettings>());
}

void SwitchSettings::loadAudio() {
    // Read after the first frame; a section already gone by then takes nothing (the timer dies with it).
    QTimer::singleShot(0, this, [this] {
        if (!services_.preferences) return;
        // A key that was never stored reads as off.
        normalize_ = services_.preferences->getBool(QStringLiteral("audio_normalize")).value_or(false);
        nightAudio_ = services_.preferences->getBool(QStringLiteral("audio_night_mode")).value_or(false);
        emit changed();
    });
}

bool SwitchSettings::stealthSupported() const { return services_.stealth && services_.stealth->isSupported(); }

bool SwitchSettings::secureDnsAvailable() const { return services_.doh && services_.doh->available(); }

void SwitchSettings::setSecureDns(bool on) {
    if (on && !secureDnsAvailable()) {
        emit changed(); // the switch the user moved goes back
        return;
    }
    secureDns_ = on;
    emit changed();
    // Only switching on needs an available resolver; switching off reaches one that is present but
    // unavailable too.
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
