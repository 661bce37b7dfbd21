/*
 * Runs the account screen's requests and turns their outcomes into the state that QML shows. A
 * public method checks its guards, raises a busy flag and starts a coroutine of AccountPageTasks;
 * the coroutine awaits the service, writes the result into the page and emits changed(). Each
 * coroutine holds a weak pointer to the page and shared ownership of the services, so it can
 * outlive the page without keeping it alive. Dependencies must be in place before open(), and
 * close() ends the page's use for good.
 */
#include "features/settings/presentation/account_page.h"

#include "core/errors/exceptions.h"
#include "core/network/account_tokens.h"
#include "core/network/api_client.h"
#include "core/security/secure_storage.h"
#include "core/sync/sync_service.h"
#include "l10n/s.h"
#include "platform/secure_store.h"

#include <QPointer>
#include <QRegularExpression>

// The page's awaited work. Each takes what it needs as parameters and checks after every wait that the
// page is still there and open.
class AccountPageTasks {
public:
    using Page = QPointer<AccountPage>;
    using Services = std::shared_ptr<AccountPage::Dependencies>;

    // The null test comes first: the pointer turns null when the page is destroyed, and closed_
    // can be read only on a live page.
    static bool gone(const Page& page) { return !page || page->closed_; }

    // The profile of "/users/me"; on failure the stored user id as the name and the e-mail left as it was.
    static QCoro::Task<> loadProfile(Page page, Services services) {
        std::optional<QString> fallback;
        bool failed = false;
        QJsonObject profile;
        try {
            profile = co_await services->api->getProfile();
        } catch (...) { failed = true; }
        // A co_await is not allowed inside a catch handler, so the handler only sets a flag and
        // the fallback read happens here.
        if (failed) {
            try {
                fallback = co_await services->storage->store()->read(AccountTokens::kUserId);
            } catch (...) {}
            if (gone(page)) co_return;
            // If the stored id is missing or cannot be read, the name ends up empty and
            // avatarLetter() turns to the e-mail.
            page->username_ = fallback.value_or(QString());
            co_return;
        }
        if (gone(page)) co_return;
        page->email_ = profile.value(QStringLiteral("email")).toString();
        page->username_ = profile.value(QStringLiteral("username")).toString();
    }

    static QCoro::Task<> open(Page page, Services services) {
        bool signedIn = false;
        try {
            signedIn = co_await services->api->isAuthenticated();
            // loadProfile() fills the fields without emitting, so the single changed() below shows
            // the profile and the signed-in state together.
            if (signedIn) co_await loadProfile(page, services);
        } catch (...) { signedIn = false; }
        if (gone(page)) co_return;
        page->signedIn_ = signedIn;
        page->loading_ = false;
        emit page->changed();
    }

    static QCoro::Task<> submit(Page page, Services services, bool signInMode, QString email, QString password,
                                QString username) {
        // Carries the failure out of the handler with its type intact, which friendlyErrorKey()
        // needs to choose the message.
        std::exception_ptr error;
        try {
            if (signInMode) {
                co_await services->api->login(email, password);
            } else {
                // An empty username is passed on as no name at all, not as an empty string.
                std::optional<QString> name;
                if (!username.isEmpty()) name = username;
                co_await services->api->registerUser(email, password, name);
            }
            // The periodic upload belongs to the session that starts here.
            if (services->sync) services->sync->startPeriodicSync();
            // loadProfile() absorbs its own request failures, so a profile that cannot be fetched
            // does not turn a successful sign-in into an error.
            co_await loadProfile(page, services);
        } catch (...) { error = std::current_exception(); }
        if (gone(page)) co_return;
        page->loading_ = false;
        if (error) {
            page->errorText_ = S::of()->text(AccountPage::friendlyErrorKey(error, signInMode));
            emit page->changed();
            co_return;
        }
        page->signedIn_ = true;
        emit page->changed();
        emit page->notice(signInMode ? S::of()->loginSuccess() : S::of()->accountCreated(), true);
    }

    static QCoro::Task<> syncNow(Page page, Services services) {
        const SyncResult result = co_await services->sync->onLogin();
        if (gone(page)) co_return;
        const auto [text, success] = AccountPage::syncReport(result, *S::of());
        emit page->notice(text, success);
        page->syncing_ = false;
        emit page->changed();
    }

    static QCoro::Task<> signOut(Page page, Services services) {
        try {
            co_await services->api->logout();
        } catch (...) {
            // The tokens are gone whatever the answer.
        }
        if (gone(page)) co_return;
        page->signedIn_ = false;
        page->loading_ = false;
        page->email_.clear();
        page->username_.clear();
        emit page->changed();
        emit page->fieldsCleared();
    }
};

AccountPage::AccountPage(QObject* parent) : QObject(parent) {}

AccountPage::~AccountPage() = default;

void AccountPage::setDependencies(Dependencies dependencies) {
    // Set even when there is no API client, so that componentComplete() does not replace an
    // injected choice with the application's services.
    hasDependencies_ = true;
    // Without an API client the whole set is dropped; a non-null services_ therefore proves that
    // api is set, and the other methods rely on that.
    services_ = dependencies.api ? std::make_shared<Dependencies>(std::move(dependencies)) : nullptr;
}

void AccountPage::componentComplete() {
    if (!hasDependencies_) setDependencies(wiredDependencies<AccountPage>());
}

bool AccountPage::available() const { return services_ && !services_->api->baseUrl().isEmpty(); }

QString AccountPage::avatarLetter() const {
    // The name "lea" gives "L"; without a name the e-mail's first letter is used, and with neither
    // the result is "?".
    const QString source = username_.isEmpty() ? email_ : username_;
    return source.isEmpty() ? QStringLiteral("?") : source.left(1).toUpper();
}

QString AccountPage::emailErrorKey(const QString& text) {
    // The whole trimmed text must match, and the part after the last dot needs at least two
    // letters: an ending of ".fr" passes, ".c" does not.
    static const QRegularExpression pattern(QStringLiteral("^[a-zA-Z0-9._%+-]+@[a-zA-Z0-9.-]+\\.[a-zA-Z]{2,}$"));
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return QStringLiteral("emailRequired");
    return pattern.match(trimmed).hasMatch() ? QString() : QStringLiteral("emailInvalid");
}

QString AccountPage::passwordErrorKey(const QString& text) {
    if (text.isEmpty()) return QStringLiteral("passwordRequired");
    // The password is not trimmed, here or in submit(), so spaces count: five characters are too
    // short, six pass.
    return text.size() < 6 ? QStringLiteral("passwordMinLength") : QString();
}

QString AccountPage::emailError(const QString& text) const {
    const QString key = emailErrorKey(text);
    return key.isEmpty() ? QString() : S::of()->text(key);
}

QString AccountPage::passwordError(const QString& text) const {
    const QString key = passwordErrorKey(text);
    return key.isEmpty() ? QString() : S::of()->text(key);
}

QString AccountPage::friendlyErrorKey(std::exception_ptr error, bool signInMode) {
    try {
        std::rethrow_exception(error);
    } catch (const ServerException& e) {
        // An exception without a status code counts as 0 and so gets the generic retry message.
        switch (e.statusCode().value_or(0)) {
        case 400: return QStringLiteral("errorBadRequest");
        // The same status reads differently by mode: at sign-in a 404 means no such account, at
        // registration that the service is unavailable.
        case 404: return signInMode ? QStringLiteral("errorNoAccount") : QStringLiteral("errorServiceUnavailable");
        case 409:
            return signInMode ? QStringLiteral("errorEmailConflictLogin")
                              : QStringLiteral("errorEmailConflictRegister");
        case 429: return QStringLiteral("errorTooManyAttempts");
        default: return QStringLiteral("errorGenericRetry");
        }
    } catch (const AuthException& e) {
        // The fragment covers both "expired" and "expiration"; any other text is reported as wrong
        // credentials.
        return e.message().contains(QLatin1String("expir")) ? QStringLiteral("errorSessionExpired")
                                                            : QStringLiteral("errorWrongCredentials");
    } catch (const ServiceNotConfiguredException&) {
        return QStringLiteral("errorServiceNotConfigured");
    } catch (const NetworkException&) { return QStringLiteral("errorNetworkConnection"); } catch (...) {
        return QStringLiteral("errorUnexpected");
    }
}

std::pair<QString, bool> AccountPage::syncReport(const SyncResult& result, const S& texts) {
    // What came back is counted, never called "synced"; a failed download is never "all up to date".
    switch (result.failure) {
    case SyncFailure::unreachable: return {texts.syncServerError(), false};
    case SyncFailure::failed: return {texts.syncFailed(), false};
    case SyncFailure::none: break;
    }
    if (result.isEmpty()) return {texts.allUpToDate(), true};
    return {texts.itemsReceived(result.totalItems()), true};
}

// `field` must be one of the page's own members; an unchanged value emits nothing, which spares
// QML a needless refresh.
void AccountPage::set(bool& field, bool value) {
    if (field == value) return;
    field = value;
    emit changed();
}

void AccountPage::open() {
    // Comes before the availability check, so the screen is entered in either case and close() has
    // its counterpart to undo.
    enterSecureScreen();
    // loading_ starts out true; with no service to ask, no coroutine would ever clear it.
    if (!available()) {
        set(loading_, false);
        return;
    }
    AccountPageTasks::open(this, services_);
}

void AccountPage::submit(const QString& email, const QString& password, const QString& username) {
    // Because loading_ starts true, this also refuses a submit before open() has finished, besides
    // a second one during a running request.
    if (!available() || loading_) return;
    if (!emailErrorKey(email).isEmpty() || !passwordErrorKey(password).isEmpty()) return;
    // Both fields are written directly so that one changed() announces them together.
    loading_ = true;
    errorText_.clear();
    emit changed();
    // The mode is passed by value: a switchMode() during the wait alters neither the request nor
    // the choice of its error message.
    AccountPageTasks::submit(this, services_, signInMode_, email.trimmed(), password, username.trimmed());
}

void AccountPage::switchMode() {
    signInMode_ = !signInMode_;
    errorText_.clear();
    emit changed();
}

void AccountPage::togglePasswordHidden() { set(passwordHidden_, !passwordHidden_); }

void AccountPage::syncNow() {
    if (!services_ || !services_->sync || syncing_) return;
    set(syncing_, true);
    AccountPageTasks::syncNow(this, services_);
}

void AccountPage::signOut() {
    if (!services_) return;
    set(loading_, true);
    AccountPageTasks::signOut(this, services_);
}

void AccountPage::close() {
    // A second close() must not run the closing hook again. Nothing sets closed_ back, so a closed
    // page ignores later answers for good.
    if (closed_) return;
    closed_ = true;
    exitSecureScreen();
}
