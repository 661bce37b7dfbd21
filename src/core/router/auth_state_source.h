#pragma once

#include <QObject>

// The sign-in states the router reacts to (owned by the sign-in controller).
enum class AuthStatus { checking, authenticated, unauthenticated, validating, profileAdded, error, profilesLoaded };

// What the router reads of the sign-in controller: its current state, the signed-in profile's id,
// a signal on every new state (whatever it is) and the start request sent once when the router is built.
// The sign-in controller implements it; ManualAuthStateSource stands in until then and in tests.
class AuthStateSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~AuthStateSource() override = default;

    virtual AuthStatus authStatus() const = 0;
    // The active profile's id in the authenticated state.
    virtual int authenticatedProfileId() const = 0;
    // The active profile's server address in the authenticated state ("" otherwise).
    virtual QString authenticatedAddress() const { return {}; }
    // The active profile's name in the authenticated state ("" otherwise).
    virtual QString authenticatedName() const { return {}; }
    // Sends the start event (AuthStarted) to the controller.
    virtual void startAuth() = 0;

Q_SIGNALS:
    void authStateChanged();
};

// A sign-in state set by hand: checking at first, unauthenticated once started (no profile stored).
class ManualAuthStateSource : public AuthStateSource {
    Q_OBJECT
public:
    using AuthStateSource::AuthStateSource;

    AuthStatus authStatus() const override { return status_; }
    int authenticatedProfileId() const override { return profileId_; }
    QString authenticatedAddress() const override { return address_; }
    QString authenticatedName() const override { return name_; }
    void startAuth() override {
        ++starts_;
        if (status_ == AuthStatus::checking) setState(AuthStatus::unauthenticated);
    }

    void setState(AuthStatus status, int profileId = 0, const QString& address = {}, const QString& name = {}) {
        status_ = status;
        profileId_ = profileId;
        address_ = address;
        name_ = name;
        Q_EMIT authStateChanged();
    }
    int starts() const { return starts_; }

private:
    AuthStatus status_ = AuthStatus::checking;
    int profileId_ = 0;
    QString address_;
    QString name_;
    int starts_ = 0;
};
