#pragma once

#include "features/auth/presentation/auth_event.h"
#include "shared/wiring.h"

#include <QObject>
#include <QCoro/QCoroTask>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class AuthBloc;
class AuthState;
class Clock;
class LoginProfileModel;
class PreferencesStore;
class ProfileTapGuard;

// What the sign-in page shows of the sign-in controller and what it sends to it: the state, the
// saved profiles, the error banner, the forms' rules, the quick-connect and demo entries, the
// first-run guide and the tab of the provider forms. The page draws; the rules live here.
//
// A page made by QML takes its services as it is made, before its bindings first read the state and the
// guide; tests hand in their own with setDependencies().
class LoginController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(Status status READ status NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool validating READ validating NOTIFY stateChanged)
    Q_PROPERTY(bool showsError READ showsError NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(bool showsProfiles READ showsProfiles NOTIFY stateChanged)
    Q_PROPERTY(QObject* profiles READ profiles CONSTANT)
    Q_PROPERTY(bool quickConnectAvailable READ quickConnectAvailable CONSTANT)
    Q_PROPERTY(QString quickConnectLabel READ quickConnectLabel CONSTANT)
    Q_PROPERTY(bool guideVisible READ guideVisible NOTIFY guideVisibleChanged)
    Q_PROPERTY(int currentTab READ currentTab WRITE setCurrentTab NOTIFY currentTabChanged)
    Q_PROPERTY(QVariantList presets READ presets CONSTANT)
    Q_PROPERTY(QString versionLabel READ versionLabel CONSTANT)
    Q_PROPERTY(QString storageNotice READ storageNotice NOTIFY storageNoticeChanged)
public:
    // The tabs of the provider forms.
    enum Tab { XtreamTab = 0, FastOgtTab = 1, M3uTab = 2 };
    Q_ENUM(Tab)
    // The sign-in controller's state, one for one.
    enum Status { Checking, Authenticated, Unauthenticated, Validating, ProfileAdded, Error, ProfilesLoaded };
    Q_ENUM(Status)

    struct Dependencies {
        std::shared_ptr<AuthBloc> bloc;
        std::shared_ptr<PreferencesStore> preferences;
        std::shared_ptr<Clock> clock;
        // Whether the database found the disk full when it opened (the stored profiles are listed all the same).
        std::function<QCoro::Task<bool>()> diskFull;
    };

    explicit LoginController(QObject* parent = nullptr);
    ~LoginController() override;

    void setDependencies(Dependencies dependencies);

    Status status() const;
    bool validating() const;
    bool showsError() const;
    QString errorMessage() const;
    bool showsProfiles() const;
    QObject* profiles() const;
    bool quickConnectAvailable() const;
    QString quickConnectLabel() const;
    bool guideVisible() const { return guideVisible_; }
    int currentTab() const { return currentTab_; }
    void setCurrentTab(int tab);
    QVariantList presets() const;
    QString versionLabel() const;
    // The full-disk advice while the database found no room at its opening, else why the guide's dismissal
    // could not be saved, else "".
    QString storageNotice() const;

    // Field rules: "" when the text passes, else "required", "httpOnly" or "invalidUrl".
    Q_INVOKABLE QString requiredError(const QString& text) const;
    Q_INVOKABLE QString serverAddressError(const QString& text) const;
    Q_INVOKABLE QString playlistAddressError(const QString& text) const;

    // The forms' submits: nothing is sent while a sign-in is validated or a field fails its rule.
    // Returns whether the event was sent.
    Q_INVOKABLE bool submitXtream(const QString& name, const QString& url, const QString& username,
                                  const QString& password);
    Q_INVOKABLE bool submitFastOgt(const QString& name, const QString& url, const QString& username,
                                   const QString& password);
    Q_INVOKABLE bool submitM3u(const QString& name, const QString& url);

    // Available in every state: each press sends a new event, handled after the ones before it.
    Q_INVOKABLE void quickConnect();
    Q_INVOKABLE void activateDemo();
    // The error banner's close button.
    Q_INVOKABLE void clearError();

    // A tap on a saved profile's card: whether its menu opens (taps closer than 800 ms are ignored).
    Q_INVOKABLE bool tapProfile();
    Q_INVOKABLE void switchProfile(qint64 id);
    // True for a saved account whose password the secure store could not give back: "Lancer" asks for it.
    Q_INVOKABLE bool needsPassword(qint64 id) const;
    Q_INVOKABLE void switchProfileWithPassword(qint64 id, const QString& password);
    Q_INVOKABLE void deleteProfile(qint64 id);

    // The first-run guide: skipping it, or choosing a card (a tab, or -1 for "I don't know"), hides it
    // for good; a chosen tab becomes the current one.
    Q_INVOKABLE void skipGuide();
    Q_INVOKABLE void chooseFromGuide(int tab);
    // The choice sheet's answer (-1 when cancelled); it does not touch the guide.
    Q_INVOKABLE void applySheetChoice(int tab);

    void classBegin() override;
    void componentComplete() override {}

Q_SIGNALS:
    void stateChanged();
    void guideVisibleChanged();
    void currentTabChanged();
    void storageNoticeChanged();

private:
    void onState(const AuthState& state);
    bool send(AuthEvent event);
    void hideGuideForGood();

    std::shared_ptr<AuthBloc> bloc_;
    std::shared_ptr<PreferencesStore> preferences_;
    std::unique_ptr<ProfileTapGuard> tapGuard_;
    std::unique_ptr<AuthState> state_;
    LoginProfileModel* profiles_;
    QMetaObject::Connection connection_;
    bool guideVisible_ = false;
    int currentTab_ = XtreamTab;
    bool wired_ = false;
    bool diskFull_ = false;
    QString unsavedNotice_;

    friend class LoginControllerTasks;
};

template <>
LoginController::Dependencies wiredDependencies<LoginController>();
