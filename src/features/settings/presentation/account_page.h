#pragma once

#include "core/state/secure_screen_mixin.h"
#include "core/sync/sync_result.h"
#include "shared/wiring.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <exception>
#include <memory>
#include <optional>

class ApiClient;
class S;
class SecureStorage;
class SyncService;

// The account screen's own state and its calls to the account service: sign-in or registration, the
// signed-in profile, sync now and sign-out. It lives exactly as long as the screen; an answer that
// arrives after the screen has gone changes nothing. It keeps no token, and no password beyond what
// the screen's field holds.
class AccountPage : public QObject, public QQmlParserStatus, private SecureScreenMixin {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool available READ available NOTIFY changed)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    Q_PROPERTY(bool signInMode READ signInMode NOTIFY changed)
    Q_PROPERTY(bool passwordHidden READ passwordHidden NOTIFY changed)
    Q_PROPERTY(bool syncing READ syncing NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString profileEmail READ profileEmail NOTIFY changed)
    Q_PROPERTY(QString profileName READ profileName NOTIFY changed)
    Q_PROPERTY(QString avatarLetter READ avatarLetter NOTIFY changed)
public:
    // Without an API client the page offers nothing (it shows the form, idle).
    struct Dependencies {
        std::shared_ptr<ApiClient> api;
        std::shared_ptr<SyncService> sync;
        std::shared_ptr<SecureStorage> storage;
    };

    explicit AccountPage(QObject* parent = nullptr);
    ~AccountPage() override;

    void setDependencies(Dependencies dependencies);

    bool loading() const { return loading_; }
    // The installation has an account service: without one the screen says so from the start and offers no
    // form, since every sign-in would be refused the same way.
    bool available() const;
    bool signedIn() const { return signedIn_; }
    bool signInMode() const { return signInMode_; }
    bool passwordHidden() const { return passwordHidden_; }
    bool syncing() const { return syncing_; }
    QString errorText() const { return errorText_; }
    QString profileEmail() const { return email_; }
    QString profileName() const { return username_; }
    QString avatarLetter() const;

    // Field rules: the message to show under the field, "" when the text passes.
    Q_INVOKABLE QString emailError(const QString& text) const;
    Q_INVOKABLE QString passwordError(const QString& text) const;
    // The same rules as catalogue keys ("" when the text passes).
    static QString emailErrorKey(const QString& text);
    static QString passwordErrorKey(const QString& text);
    // The catalogue key of the message a failed sign-in or registration shows.
    static QString friendlyErrorKey(std::exception_ptr error, bool signInMode);
    // What sync now reports: the catalogue text and whether it is good news.
    static std::pair<QString, bool> syncReport(const SyncResult& result, const S& texts);

    // Opening: checks the sign-in state and loads the profile when signed in.
    Q_INVOKABLE void open();
    // The form's submit, once the fields have passed their rules.
    Q_INVOKABLE void submit(const QString& email, const QString& password, const QString& username);
    Q_INVOKABLE void switchMode();
    Q_INVOKABLE void togglePasswordHidden();
    Q_INVOKABLE void syncNow();
    // Called once the sign-out confirmation answered yes.
    Q_INVOKABLE void signOut();
    // Closing: the screen has emptied its password field; runs the closing hook.
    Q_INVOKABLE void close();

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void changed();
    // A floating snack bar: green when `success`, red otherwise.
    void notice(const QString& text, bool success);
    // Signed out: the screen empties its three fields.
    void fieldsCleared();

private:
    void set(bool& field, bool value);
    friend class AccountPageTasks;

    std::shared_ptr<Dependencies> services_;
    bool hasDependencies_ = false;
    bool loading_ = true;
    bool signedIn_ = false;
    bool signInMode_ = true;
    bool passwordHidden_ = true;
    bool syncing_ = false;
    bool closed_ = false;
    QString errorText_;
    QString email_;
    QString username_;
};

template <>
AccountPage::Dependencies wiredDependencies<AccountPage>();
