#pragma once

#include "features/auth/domain/auth_session.h"
#include "features/auth/presentation/auth_event.h"
#include "features/auth/presentation/auth_state.h"
#include "core/router/auth_state_source.h"

#include <QObject>

#include <QCoro/QCoroTask>

#include <deque>
#include <functional>
#include <memory>

class AddProfileUseCase;
class DeleteProfileUseCase;
class GetProfilesUseCase;
class ValidateProfileUseCase;
class ProviderSession;

// The sign-in state machine. Events are handled one at a time, in the order they arrive: a press
// that comes while a validation runs waits for it, so the published profile always matches the
// active one.
class AuthBloc : public AuthStateSource, public AuthSession {
    Q_OBJECT
public:
    // `dropLiveController` drops the live screen's kept controller: at sign-out and whenever another provider
    // profile becomes active. None where nothing keeps one.
    AuthBloc(std::shared_ptr<GetProfilesUseCase> getProfiles, std::shared_ptr<AddProfileUseCase> addProfile,
             std::shared_ptr<DeleteProfileUseCase> deleteProfile,
             std::shared_ptr<ValidateProfileUseCase> validateProfile, std::shared_ptr<ProviderSession> providers,
             std::function<void()> dropLiveController = {}, QObject* parent = nullptr);
    ~AuthBloc() override;

    void add(AuthEvent event);
    const AuthState& state() const { return state_; }
    // True while no event is waiting or being handled (tests).
    bool isIdle() const { return !running_ && queue_.empty(); }

    // What the router reads.
    AuthStatus authStatus() const override;
    int authenticatedProfileId() const override;
    QString authenticatedAddress() const override;
    QString authenticatedName() const override;
    void startAuth() override { add(AuthStarted{}); }

    // What other features use.
    std::optional<Profile> signedInProfile() const override;
    void signOut() override { add(AuthLoggedOut{}); }

Q_SIGNALS:
    void stateChanged(const AuthState& state);

private:
    QCoro::Task<> drain();
    QCoro::Task<> handle(AuthEvent event);
    void emitState(AuthState state);
    QCoro::Task<QList<Profile>> storedProfiles();
    // The error of a failed sign-in, with the stored profiles still listed.
    QCoro::Task<> fail(QString message);
    // The stored profiles, or unauthenticated when there are none.
    QCoro::Task<> listStoredProfiles();
    void dropSessionCaches();

    QCoro::Task<> onStarted();
    QCoro::Task<> onXtreamProfileAdded(AuthXtreamProfileAdded e);
    QCoro::Task<> onM3UProfileAdded(AuthM3UProfileAdded e);
    QCoro::Task<> onProfileDeleted(AuthProfileDeleted e);
    QCoro::Task<> onProfileSwitched(AuthProfileSwitched e);
    QCoro::Task<> onLoggedOut();
    QCoro::Task<> onFastOgtProfileAdded(AuthFastOgtProfileAdded e);
    QCoro::Task<> onDemoModeActivated();

    std::shared_ptr<GetProfilesUseCase> getProfiles_;
    std::shared_ptr<AddProfileUseCase> addProfile_;
    std::shared_ptr<DeleteProfileUseCase> deleteProfile_;
    std::shared_ptr<ValidateProfileUseCase> validateProfile_;
    std::shared_ptr<ProviderSession> providers_;
    std::function<void()> dropLiveController_;
    AuthState state_ = AuthState::checking();
    std::deque<AuthEvent> queue_;
    bool running_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
