#pragma once

#include "features/sub_profiles/presentation/sub_profile_state.h"

#include <QObject>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class ParentalControl;
class SubProfileRepository;
class SubProfileService;

// The sub-profile picker's controller: lists a provider profile's viewers (creating "Principal" when
// there is none), activates the chosen one and deletes on request. While a child viewer is active and
// a parental PIN exists, leaving the child lock (switching to an adult viewer, clearing a child flag,
// deleting a child viewer) asks for the PIN first.
class SubProfileBloc : public QObject {
    Q_OBJECT
public:
    // Asks for the parental PIN; true when it was given.
    using PinPrompt = std::function<QCoro::Task<bool>()>;

    // Without parental control (null) a child viewer is left without a PIN.
    SubProfileBloc(std::shared_ptr<SubProfileRepository> repository, std::shared_ptr<SubProfileService> service,
                   std::shared_ptr<ParentalControl> parental, PinPrompt askPin = {}, QObject* parent = nullptr);
    ~SubProfileBloc() override;

    void add(SubProfileEvent event);
    const SubProfileState& state() const { return state_; }
    // Handlers still running (tests).
    int runningHandlers() const { return running_; }

    // The editor calls this before saving `edited`; false means the save must not happen.
    QCoro::Task<bool> maySave(SubProfile edited);

    static const QString kFirstName;
    static const QString kFirstAvatar;

Q_SIGNALS:
    void stateChanged(const SubProfileState& state);
    // A switch stopped at the PIN prompt: nothing changed and no state follows.
    void switchRefused(qint64 subProfileId);

private:
    QCoro::Task<> run(SubProfileEvent event);
    QCoro::Task<> onLoad(SubProfileLoad e);
    QCoro::Task<> onSwitch(SubProfileSwitch e);
    QCoro::Task<> onDelete(SubProfileDelete e);
    bool childLockGuarded() const;
    static QCoro::Task<std::optional<SubProfile>> stored(std::shared_ptr<SubProfileRepository> repository,
                                                         qint64 profileId, qint64 subProfileId);
    void emitState(SubProfileState state);

    std::shared_ptr<SubProfileRepository> repository_;
    std::shared_ptr<SubProfileService> service_;
    std::shared_ptr<ParentalControl> parental_;
    PinPrompt askPin_;
    SubProfileState state_ = SubProfileState::initial();
    int running_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
