/*
 * Runs the picker's load, switch and delete events as coroutines and publishes their outcome as
 * states. Each event goes through run, which picks the handler and turns any exception into an
 * error state. Handlers write to the repository first and update the shared service afterwards, so
 * the service follows what was stored. Since the controller can be destroyed while a handler
 * waits, they share the alive_ flag and read it after waiting, before using members again.
 */
#include "features/sub_profiles/presentation/sub_profile_bloc.h"

#include "core/errors/failure_text.h"
#include "core/parental/parental_control.h"
#include "core/sub_profile/sub_profile_service.h"
#include "features/sub_profiles/domain/sub_profile_repository.h"
#include "shared/widgets/pin_dialog.h"

#include <stdexcept>

namespace {
// The prompt is copied into this frame: the controller (and its member) may go while the dialog is open.
QCoro::Task<bool> ask(SubProfileBloc::PinPrompt prompt) { co_return co_await prompt(); }
} // namespace

const QString SubProfileBloc::kFirstName = QStringLiteral("Principal");
const QString SubProfileBloc::kFirstAvatar = QStringLiteral("cinema_realisateur");

SubProfileBloc::SubProfileBloc(std::shared_ptr<SubProfileRepository> repository,
                               std::shared_ptr<SubProfileService> service, std::shared_ptr<ParentalControl> parental,
                               PinPrompt askPin, QObject* parent)
    : QObject(parent),
      repository_(std::move(repository)),
      service_(std::move(service)),
      parental_(std::move(parental)),
      askPin_(std::move(askPin)) {
    if (!askPin_) {
        // The lambda captures the parental control and not `this`, so a dialog that is still open
        // does not depend on the controller.
        askPin_ = [parental = parental_]() -> QCoro::Task<bool> {
            return PinDialog::show(nullptr, parental, PinDialog::parentalValidator(parental),
                                   QStringLiteral("Entrez le code PIN parental pour quitter le profil enfant"),
                                   QStringLiteral("Code PIN"));
        };
    }
}

// Waiting handlers hold their own pointer to this flag, so they can still read it after the
// controller is gone.
SubProfileBloc::~SubProfileBloc() { *alive_ = false; }

// The task is not awaited and events are not queued: a second event can start while the first is
// still waiting. run catches exceptions itself, as nobody here would receive them.
void SubProfileBloc::add(SubProfileEvent event) { run(std::move(event)); }

QCoro::Task<> SubProfileBloc::run(SubProfileEvent event) {
    // The local copy keeps the flag readable after the controller's destruction, when alive_
    // itself no longer exists.
    auto alive = alive_;
    ++running_;
    try {
        if (auto* e = std::get_if<SubProfileLoad>(&event)) co_await onLoad(*e);
        else if (auto* s = std::get_if<SubProfileSwitch>(&event)) co_await onSwitch(*s);
        else co_await onDelete(std::get<SubProfileDelete>(event));
    } catch (...) {
        if (*alive)
            emitState(SubProfileState::error(
                shownFailureText(QStringLiteral("[SubProfiles] Picker action failed"), std::current_exception())));
    }
    // The counter is a member, so it is left alone once the controller has gone.
    if (*alive) --running_;
}

void SubProfileBloc::emitState(SubProfileState state) {
    // Setting an equal state is silent, so listeners hear of real changes only.
    if (state == state_) return;
    state_ = std::move(state);
    Q_EMIT stateChanged(state_);
}

// True only when the active viewer is a child and a PIN exists; with no active viewer, no parental
// control or no PIN, nothing is asked.
bool SubProfileBloc::childLockGuarded() const {
    const auto& active = service_->activeSubProfile();
    return active && active->isChild && parental_ && parental_->hasPin();
}

// Static, with the repository passed by value, so the search can finish without the controller. It
// reads the profile's whole list and gives nothing when the id is not in it.
QCoro::Task<std::optional<SubProfile>> SubProfileBloc::stored(std::shared_ptr<SubProfileRepository> repository,
                                                              qint64 profileId, qint64 subProfileId) {
    const auto all = co_await repository->getSubProfiles(profileId);
    for (const auto& p : all)
        if (p.id == subProfileId) co_return std::optional<SubProfile>(p);
    co_return std::nullopt;
}

// The controller may go with its screen while a handler waits: handlers keep their collaborators and
// check `alive` before touching the controller again.
QCoro::Task<> SubProfileBloc::onLoad(SubProfileLoad e) {
    auto alive = alive_;
    auto repository = repository_;
    emitState(SubProfileState::loading());
    auto profiles = co_await repository->getSubProfiles(e.profileId);
    if (!*alive) co_return;
    if (profiles.isEmpty()) {
        auto first = co_await repository->createSubProfile(e.profileId, kFirstName, kFirstAvatar);
        // No alive check stands between creating and switching: once the first viewer is stored it
        // is also made active, even if the screen has closed meanwhile.
        co_await repository->switchSubProfile(e.profileId, first.id);
        if (!*alive) co_return;
        // createSubProfile returns the entity as inactive, so the flag is set by hand to match the
        // switch just made.
        first.isActive = true;
        service_->setActive(first);
        emitState(SubProfileState::loaded({first}));
        co_return;
    }
    emitState(SubProfileState::loaded(profiles));
}

QCoro::Task<> SubProfileBloc::onSwitch(SubProfileSwitch e) {
    auto alive = alive_;
    auto repository = repository_;
    if (childLockGuarded()) {
        // The child flag is read from storage, since the event carries only ids. Moving from one
        // child viewer to another needs no PIN.
        const auto target = co_await stored(repository, e.profileId, e.subProfileId);
        if (!*alive) co_return;
        if (target && !target->isChild) {
            const bool allowed = co_await ask(askPin_);
            if (!*alive) co_return;
            if (!allowed) {
                Q_EMIT switchRefused(e.subProfileId);
                co_return;
            }
        }
    }
    co_await repository->switchSubProfile(e.profileId, e.subProfileId);
    // Read again after the switch, so that the service and the state receive the row with its new
    // active flag.
    const auto chosen = co_await stored(repository, e.profileId, e.subProfileId);
    if (!*alive) co_return;
    // run turns this into an error state, and the service keeps the viewer it had.
    if (!chosen) throw std::runtime_error("Bad state: No element");
    service_->setActive(*chosen);
    emitState(SubProfileState::switched(*chosen));
}

QCoro::Task<> SubProfileBloc::onDelete(SubProfileDelete e) {
    auto alive = alive_;
    auto repository = repository_;
    if (childLockGuarded()) {
        const auto target = co_await stored(repository, e.profileId, e.subProfileId);
        if (!*alive) co_return;
        if (target && target->isChild) {
            const bool allowed = co_await ask(askPin_);
            // A refused PIN ends the deletion quietly, with no signal and no new state, unlike a
            // refused switch.
            if (!allowed || !*alive) co_return;
        }
    }
    co_await repository->deleteSubProfile(e.subProfileId);
    if (!*alive) co_return;
    // Deleting the active viewer leaves the service without one; -1 stands for no active viewer in
    // the comparison.
    if (service_->activeSubProfileId().value_or(-1) == e.subProfileId) service_->clear();
    // The reload is a handler of its own. It starts before this one is counted out, so running_
    // does not touch zero in between.
    add(SubProfileLoad{e.profileId});
}

QCoro::Task<bool> SubProfileBloc::maySave(SubProfile edited) {
    // Only a save that leaves the viewer as an adult can lift the lock, so other saves skip the
    // read.
    if (!childLockGuarded() || edited.isChild) co_return true;
    auto alive = alive_;
    const auto before = co_await stored(repository_, edited.profileId, edited.id);
    if (!*alive) co_return false;
    // A viewer that is not stored, or was already an adult, loses no child flag and needs no PIN.
    if (!before || !before->isChild) co_return true;
    co_return co_await ask(askPin_);
}
