#pragma once

#include "shared/wiring.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class Clock;
class PreferencesStore;

// The splash timeline on the injectable clock. Late-night mode (03:33 local, any second) is decided
// once at start: its message shows from 1400 to 3900 ms and navigation comes at 4300 ms instead of
// 2000 ms. Each step after a wait first checks that the screen is still there.
class SplashController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool lateNight READ lateNight NOTIFY lateNightChanged)
    Q_PROPERTY(bool messageVisible READ messageVisible NOTIFY messageVisibleChanged)
    Q_PROPERTY(bool lineStarted READ lineStarted NOTIFY lineStartedChanged)
public:
    static constexpr int lineStartMs = 600;
    static constexpr int normalNavigationMs = 2000;
    static constexpr int lateNavigationMs = 4300;

    struct Dependencies {
        std::shared_ptr<Clock> clock;
        std::shared_ptr<PreferencesStore> preferences;
    };

    explicit SplashController(QObject* parent = nullptr);
    ~SplashController() override;

    // Tests hand theirs in; one made by QML asks for them at its start.
    void setDependencies(Dependencies dependencies);

    static bool isLateNight(const class QTime& time);

    // Decides the mode and starts the timeline; runs once.
    void start();

    bool lateNight() const { return lateNight_; }
    bool messageVisible() const { return messageVisible_; }
    bool lineStarted() const { return lineStarted_; }

    void classBegin() override {}
    void componentComplete() override { start(); }

Q_SIGNALS:
    // Once, at start (bindings made before the start read false).
    void lateNightChanged();
    void messageVisibleChanged();
    void lineStartedChanged();
    // "/onboarding" or "/login", to be opened by replacing the current location.
    void navigate(const QString& route);

private:
    std::shared_ptr<Clock> clock_;
    std::shared_ptr<PreferencesStore> preferences_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool started_ = false;
    bool lateNight_ = false;
    bool messageVisible_ = false;
    bool lineStarted_ = false;
};

template <>
SplashController::Dependencies wiredDependencies<SplashController>();
