#pragma once

#include "shared/wiring.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class DohResolver;
class PreferencesStore;
class StealthService;

// The secure-DNS, stealth and two audio switches. Each shows its own value: secure DNS and stealth from
// the first frame, the audio pair once the store has been read after the section appeared. A flip
// shows at once and is then handed to the owner; a failure is not reported (the switch stays as chosen).
class SwitchSettings : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool secureDns READ secureDns WRITE setSecureDns NOTIFY changed)
    Q_PROPERTY(bool secureDnsAvailable READ secureDnsAvailable NOTIFY changed FINAL)
    Q_PROPERTY(bool stealth READ stealth WRITE setStealth NOTIFY changed)
    Q_PROPERTY(bool stealthSupported READ stealthSupported NOTIFY changed FINAL)
    Q_PROPERTY(bool audioNormalization READ audioNormalization WRITE setAudioNormalization NOTIFY changed)
    Q_PROPERTY(bool audioNightMode READ audioNightMode WRITE setAudioNightMode NOTIFY changed)
public:
    struct Dependencies {
        std::shared_ptr<PreferencesStore> preferences;
        std::shared_ptr<DohResolver> doh;
        std::shared_ptr<StealthService> stealth;
        std::function<void(bool)> setNormalization;
        std::function<void(bool)> setNightAudio;
    };

    explicit SwitchSettings(QObject* parent = nullptr);
    SwitchSettings(Dependencies dependencies, QObject* parent = nullptr);

    // Shows the secure-DNS and stealth values at once and reads the audio pair after the first frame.
    void setDependencies(Dependencies dependencies);

    bool secureDns() const { return secureDns_; }
    bool stealth() const { return stealth_; }
    bool stealthSupported() const;
    // An installation without a resolver shows secure DNS off and unavailable: switched on, it would do nothing.
    bool secureDnsAvailable() const;
    bool audioNormalization() const { return normalize_; }
    bool audioNightMode() const { return nightAudio_; }
    void setSecureDns(bool on);
    void setStealth(bool on);
    void setAudioNormalization(bool on);
    void setAudioNightMode(bool on);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void changed();

private:
    void loadAudio();

    Dependencies services_;
    bool hasDependencies_ = false;
    bool secureDns_ = false;
    bool stealth_ = false;
    bool normalize_ = false;
    bool nightAudio_ = false;
};

template <>
SwitchSettings::Dependencies wiredDependencies<SwitchSettings>();
