#pragma once

#include "core/tmdb/spoiler_guard.h"
#include "shared/wiring.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class PreferencesStore;

// The anti-spoiler switch as QML reads it: `SpoilerGuard.isEnabled()`, asked afresh at each build, so a
// change shows the next time a view is drawn.
class SpoilerGuardView : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(SpoilerGuard)
    QML_SINGLETON
public:
    struct Dependencies {
        std::shared_ptr<PreferencesStore> preferences; // none: off
    };

    using QObject::QObject;

    void setDependencies(Dependencies dependencies) { dependencies_ = std::move(dependencies); }

    Q_INVOKABLE bool isEnabled() const;

private:
    // Until a test hands its own in, the store is asked for at each call: the singleton lives as long as its
    // engine, which may outlast the store it would have kept.
    std::optional<Dependencies> dependencies_;
};

template <>
SpoilerGuardView::Dependencies wiredDependencies<SpoilerGuardView>();

inline bool SpoilerGuardView::isEnabled() const {
    const auto preferences =
        dependencies_ ? dependencies_->preferences : wiredDependencies<SpoilerGuardView>().preferences;
    return SpoilerGuard::isEnabled(preferences.get());
}
