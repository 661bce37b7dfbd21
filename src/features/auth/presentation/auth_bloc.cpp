#include "features/auth/presentation/auth_bloc.h"

#include "core/errors/exceptions.h"
#include "core/errors/failure_text.h"
#include "core/errors/failures.h"
#include "core/errors/scrubbed_error_text.h"
#include "core/errors/sign_in_refused.h"
#include "features/auth/domain/add_profile_use_case.h"
#include "features/auth/domain/delete_profile_use_case.h"
#include "features/auth/domain/get_profiles_use_case.h"
#include "features/auth/domain/playlist_refused.h"
#include "features/auth/domain/validate_profile_use_case.h"
#include "features/auth/presentation/provider_session.h"
#include "l10n/s.h"
#include "platform/log.h"

#include <stdexcept>

namespace {

// What sign-in cannot put in its own words (a database that cannot be written, a fault) says its kind in the
// user's language; the detail goes to the log.
QString unknownText(std::exception_ptr error) {
    return shownFailureText(QStringLiteral("[AUTH] Sign-in failed"), error);
}

// The server's and the account's refusals (a FastOGT sign-in's own text among them) and a refused address
// show their text form; anything else its kind.
QString textForm(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const NetworkFailure&) {
    } catch (const AuthFailure&) {
    } catch (const NetworkException&) {
    } catch (const AuthException&) {
    } catch (const std::invalid_argument&) {
    } catch (...) { return unknownText(error); }
    return errorText(error);
}

// Refusals show their message (a refused address its text form), anything else its kind.
QString errorMessage(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const UnknownFailure&) { return unknownText(error); } catch (const Failure& failure) {
        return failure.message();
    } catch (const SignInRefused& refused) {
        // The server's own diagnostic is for the log; the user is told the kind of failure.
        klog::line(QStringLiteral("[AUTH] Sign-in refused: ") + scrubbedErrorText(error));
        return signInRefusedText(refused.reason());
    } catch (const PlaylistRefused& refused) {
        switch (refused.reason()) {
        case PlaylistRefused::Reason::scheme: return S::of()->m3uSchemeRefused();
        case PlaylistRefused::Reason::empty: return S::of()->m3uEmptyAnswer();
        case PlaylistRefused::Reason::notPlaylist: return S::of()->m3uNotAPlaylist();
        case PlaylistRefused::Reason::noChannel: return S::of()->m3uNoChannel();
        }
        return S::of()->m3uNotAPlaylist();
    } catch (...) { return textForm(error); }
}

const QString kDemoName = QStringLiteral("🎬 Mode Démo");
const QString kDemoCredential = QStringLiteral("vask");

} // namespace

AuthBloc::AuthBloc(std::shared_ptr<GetProfilesUseCase> getProfiles, std::shared_ptr<AddProfileUseCase> addProfile,
                   std::shared_ptr<DeleteProfileUseCase> deleteProfile,
                   std::shared_ptr<ValidateProfileUseCase> validateProfile, std::shared_ptr<ProviderSession> providers,
                   std::function<void()> dropLiveController, QObject* parent)
    : AuthStateSource(parent),
      getProfiles_(std::move(getProfiles)),
      addProfile_(std::move(addProfile)),
      deleteProfile_(std::move(deleteProfile)),
      validateProfile_(std::move(validateProfile)),
      providers_(std::move(providers)),
      dropLiveController_(std::move(dropLiveController)) {}

AuthBloc::~AuthBloc() { *alive_ = false; }

void AuthBloc::add(AuthEvent event) {
    queue_.push_back(std::move(event));
    if (!running_) drain();
}

QCoro::Task<> AuthBloc::drain() {
    running_ = true;
    auto alive = alive_;
    while (!queue_.empty()) {
        AuthEvent event = std::move(queue_.front());
        queue_.pop_front();
        try {
            co_await handle(std::move(event));
        } catch (...) {
            // Start, deletion and logout do not catch: the state stays and the error is reported.
            klog::line(QStringLiteral("[AUTH] Unhandled error: ") + errorText(std::current_exception()));
        }
        if (!*alive) co_return;
    }
    running_ = false;
}

QCoro::Task<> AuthBloc::handle(AuthEvent event) {
    switch (event.index()) {
    case 0: co_await onStarted(); break;
    case 1: co_await onXtreamProfileAdded(std::get<AuthXtreamProfileAdded>(event)); break;
    case 2: co_await onM3UProfileAdded(std::get<AuthM3UProfileAdded>(event)); break;
    case 3: co_await onProfileDeleted(std::get<AuthProfileDeleted>(event)); break;
    case 4: co_await onProfileSwitched(std::get<AuthProfileSwitched>(event)); break;
    case 5: co_await onLoggedOut(); break;
    case 6: co_await onFastOgtProfileAdded(std::get<AuthFastOgtProfileAdded>(event)); break;
    case 7: co_await onDemoModeActivated(); break;
    case 8: co_await listStoredProfiles(); break;
    }
}

void AuthBloc::emitState(AuthState state) {
    if (state == state_) return;
    state_ = std::move(state);
    Q_EMIT stateChanged(state_);
    Q_EMIT authStateChanged();
}

AuthStatus AuthBloc::authStatus() const {
    switch (state_.kind()) {
    case AuthState::Kind::checking: return AuthStatus::checking;
    case AuthState::Kind::authenticated: return AuthStatus::authenticated;
    case AuthState::Kind::unauthenticated: return AuthStatus::unauthenticated;
    case AuthState::Kind::validating: return AuthStatus::validating;
    case AuthState::Kind::profileAdded: return AuthStatus::profileAdded;
    case AuthState::Kind::error: return AuthStatus::error;
    case AuthState::Kind::profilesLoaded: return AuthStatus::profilesLoaded;
    }
    return AuthStatus::checking;
}

int AuthBloc::authenticatedProfileId() const {
    return state_.kind() == AuthState::Kind::authenticated ? int(state_.profile()->id) : 0;
}

QString AuthBloc::authenticatedAddress() const {
    return state_.kind() == AuthState::Kind::authenticated ? state_.profile()->url : QString();
}

QString AuthBloc::authenticatedName() const {
    return state_.kind() == AuthState::Kind::authenticated ? state_.profile()->name : QString();
}

std::optional<Profile> AuthBloc::signedInProfile() const {
    return state_.kind() == AuthState::Kind::authenticated ? state_.profile() : std::nullopt;
}

QCoro::Task<QList<Profile>> AuthBloc::storedProfiles() {
    auto stream = getProfiles_->call();
    co_return co_await stream.first();
}

QCoro::Task<> AuthBloc::fail(QString message) {
    // Whatever failed, the profiles already stored are still there to choose from.
    QList<Profile> profiles;
    try {
        profiles = co_await storedProfiles();
    } catch (...) {
        klog::line(QStringLiteral("[AUTH] Stored profiles not listed: ") + errorText(std::current_exception()));
    }
    emitState(AuthState::error(std::move(message), std::move(profiles)));
}

QCoro::Task<> AuthBloc::listStoredProfiles() {
    const auto profiles = co_await storedProfiles();
    emitState(profiles.isEmpty() ? AuthState::unauthenticated() : AuthState::profilesLoaded(profiles));
}

void AuthBloc::dropSessionCaches() {
    if (providers_) providers_->invalidate();
    if (dropLiveController_) dropLiveController_();
}

QCoro::Task<> AuthBloc::onStarted() { co_await listStoredProfiles(); }

QCoro::Task<> AuthBloc::onXtreamProfileAdded(AuthXtreamProfileAdded e) {
    emitState(AuthState::validating());
    QString failure;
    try {
        co_await validateProfile_->call(e.url, e.username, e.password);
        const Profile profile = co_await addProfile_->addXtream(e.name, e.url, e.username, e.password);
        // The provider cache and the kept live controller may belong to the previous profile.
        dropSessionCaches();
        emitState(AuthState::profileAdded(profile));
        emitState(AuthState::authenticated(profile));
        co_return;
    } catch (...) { failure = errorMessage(std::current_exception()); }
    co_await fail(std::move(failure));
}

QCoro::Task<> AuthBloc::onM3UProfileAdded(AuthM3UProfileAdded e) {
    emitState(AuthState::validating());
    QString failure;
    try {
        // A profile whose address serves no playlist would only ever show an empty catalogue.
        co_await validateProfile_->checkPlaylist(e.url);
        const Profile profile = co_await addProfile_->addM3U(e.name, e.url);
        dropSessionCaches();
        emitState(AuthState::profileAdded(profile));
        emitState(AuthState::authenticated(profile));
        co_return;
    } catch (...) { failure = errorMessage(std::current_exception()); }
    co_await fail(std::move(failure));
}

QCoro::Task<> AuthBloc::onFastOgtProfileAdded(AuthFastOgtProfileAdded e) {
    emitState(AuthState::validating());
    QString failure;
    try {
        // Signed in first: a server that refuses the account, or is no FastOGT server, leaves nothing stored.
        co_await validateProfile_->checkFastOgt(e.url, e.username, e.password);
        const Profile profile = co_await addProfile_->addFastOgt(e.name, e.url, e.username, e.password);
        // The provider cache and the kept live controller may belong to the previous profile; the new client
        // signs in at its first catalogue call.
        dropSessionCaches();
        emitState(AuthState::profileAdded(profile));
        emitState(AuthState::authenticated(profile));
        co_return;
    } catch (...) { failure = errorMessage(std::current_exception()); }
    co_await fail(std::move(failure));
}

QCoro::Task<> AuthBloc::onProfileDeleted(AuthProfileDeleted e) {
    // A large catalogue takes seconds to go: the list leaves the profile out at once, and nothing can choose it
    // meanwhile (events are handled one at a time).
    if (state_.kind() == AuthState::Kind::profilesLoaded || state_.kind() == AuthState::Kind::error) {
        QList<Profile> left = state_.profiles();
        left.removeIf([&e](const Profile& p) { return p.id == e.id; });
        emitState(left.isEmpty() ? AuthState::unauthenticated() : AuthState::profilesLoaded(left));
    }
    std::exception_ptr error;
    try {
        co_await deleteProfile_->call(e.id);
    } catch (...) { error = std::current_exception(); }
    // What is stored, the profile again among them when its deletion failed.
    const auto profiles = co_await storedProfiles();
    emitState(profiles.isEmpty() ? AuthState::unauthenticated() : AuthState::profilesLoaded(profiles));
    if (error) std::rethrow_exception(error);
}

QCoro::Task<> AuthBloc::onProfileSwitched(AuthProfileSwitched e) {
    emitState(AuthState::validating());
    std::optional<Profile> profile;
    std::optional<QString> failure;
    try {
        co_await deleteProfile_->switchTo(e.id);
        profile = co_await getProfiles_->getActive();
    } catch (...) {
        // A switch the file refused (a full disk) is a failed switch all the same.
        failure = QStringLiteral("Erreur de connexion : ") + textForm(std::current_exception());
    }
    if (failure) {
        co_await fail(std::move(*failure));
        co_return;
    }
    // The active profile changed (even if the check below fails): nothing cached for the previous
    // one may be shown any more.
    dropSessionCaches();
    if (!profile) {
        co_await fail(QStringLiteral("Profil introuvable"));
        co_return;
    }
    if (isDemoProfile(*profile)) {
        // Its credential is public and asks no server: a keychain that lost it since the last start must not
        // keep the demo from starting.
        if (profile->password.isEmpty()) profile->password = kDemoCredential;
        emitState(AuthState::authenticated(*profile));
        co_return;
    }
    if (e.password) profile->password = *e.password;
    // A stored password the secure store could not give back reads as empty: signing in with it would
    // send an empty password (a playlist's address would be fetched without its secret), so the user is asked
    // for it instead.
    if (needsPassword(*profile) && profile->password.isEmpty()) {
        co_await fail(S::of()->profilePasswordUnreadable());
        co_return;
    }
    if (profile->providerType == ProviderType::xtream) {
        try {
            co_await validateProfile_->call(profile->url, profile->username, profile->password);
        } catch (...) { failure = QStringLiteral("Erreur de connexion : ") + textForm(std::current_exception()); }
        if (failure) {
            co_await fail(std::move(*failure));
            co_return;
        }
    }
    if (e.password) {
        // Kept for the next start; without a working secure store it is asked again then.
        try {
            co_await deleteProfile_->savePassword(profile->id, *e.password);
        } catch (...) {
            klog::line(QStringLiteral("[Auth] The password entered again could not be stored: ") +
                       errorText(std::current_exception()));
        }
    }
    emitState(AuthState::authenticated(*profile));
}

QCoro::Task<> AuthBloc::onLoggedOut() {
    dropSessionCaches();
    const auto profiles = co_await storedProfiles();
    emitState(profiles.isEmpty() ? AuthState::unauthenticated() : AuthState::profilesLoaded(profiles));
}

QCoro::Task<> AuthBloc::onDemoModeActivated() {
    emitState(AuthState::validating());
    QString failure;
    try {
        const auto profiles = co_await storedProfiles();
        std::optional<Profile> demo;
        for (const auto& p : profiles) {
            if (p.url == kDemoProfileUrl) {
                demo = p;
                break;
            }
        }
        if (demo) {
            co_await deleteProfile_->switchTo(demo->id);
        } else {
            demo = co_await addProfile_->addXtream(kDemoName, kDemoProfileUrl, kDemoCredential, kDemoCredential);
        }
        dropSessionCaches();
        emitState(AuthState::profileAdded(*demo));
        emitState(AuthState::authenticated(*demo));
        co_return;
    } catch (...) { failure = textForm(std::current_exception()); }
    co_await fail(std::move(failure));
}
