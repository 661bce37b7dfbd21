#pragma once

#include "shared/wiring.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class PreferencesStore;

// The viewing streak that the achievement recording keeps, for the streak banner.
class StreakDays : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    struct Dependencies {
        std::shared_ptr<PreferencesStore> preferences;
    };

    using QObject::QObject;

    void setDependencies(Dependencies dependencies) { dependencies_ = std::move(dependencies); }

    // The stored streak in days, read anew at each call: absent, not an integer or no store gives 0.
    Q_INVOKABLE int current() const;

private:
    // Until a test hands its own in, the store is asked for at each call: the singleton lives as long as its
    // engine, which may outlast the store it would have kept.
    std::optional<Dependencies> dependencies_;
};

template <>
StreakDays::Dependencies wiredDependencies<StreakDays>();
