/*
 * Connects a page of sub-profile tiles to a bloc: calls from the page become events added to the
 * bloc, and the bloc's states come back as tiles, a status and navigation requests. Starting the
 * page takes a bloc if none was given and asks for the list. Each loaded state replaces the kept
 * list and the tiles together, while other states leave both as they were.
 */
#include "features/sub_profiles/presentation/sub_profile_picker_controller.h"

#include "features/sub_profiles/presentation/avatar_view.h"
#include "features/sub_profiles/presentation/sub_profile_bloc.h"

#include <QColor>
#include <QTimer>

namespace {

SubProfilePickerController::Status statusOf(SubProfileState::Kind kind) {
    switch (kind) {
    case SubProfileState::Kind::initial: return SubProfilePickerController::Initial;
    case SubProfileState::Kind::loading: return SubProfilePickerController::Loading;
    case SubProfileState::Kind::loaded: return SubProfilePickerController::Loaded;
    case SubProfileState::Kind::switched: return SubProfilePickerController::Switched;
    case SubProfileState::Kind::error: return SubProfilePickerController::Error;
    }
    // Reached only by a value outside the enumerators. Without a default label, compilers can warn
    // when a new kind is not handled above.
    return SubProfilePickerController::Initial;
}

SubProfileTile tileOf(const SubProfile& p) {
    return {p.id,
            p.name,
            p.isChild,
            p.isActive,
            QColor::fromRgba(p.accentColorValue.value_or(SubProfile::kDefaultAccent)),
            AvatarView::of(p.avatarId)};
}

} // namespace

SubProfilePickerController::SubProfilePickerController(QObject* parent) : QObject(parent) {}

SubProfilePickerController::~SubProfilePickerController() = default;

void SubProfilePickerController::setDependencies(Dependencies dependencies) {
    // Removes both connections to the old bloc, the lambda's included since `this` is its context.
    // Another owner may keep that bloc alive, and its signals would otherwise still arrive here.
    if (bloc_) disconnect(bloc_.get(), nullptr, this, nullptr);
    bloc_ = std::move(dependencies.bloc);
    if (!bloc_) return;
    connect(bloc_.get(), &SubProfileBloc::stateChanged, this, &SubProfilePickerController::onState);
    // A PIN refused leaves the viewer on this page: the tile may be chosen again.
    connect(bloc_.get(), &SubProfileBloc::switchRefused, this, [this](qint64 id) { tapped_.remove(id); });
}

void SubProfilePickerController::setProfileId(qint64 id) {
    if (id == profileId_) return;
    // Nothing is loaded here: the new id takes effect with the next event, so a change after start
    // needs a call to reload.
    profileId_ = id;
    emit profileIdChanged();
}

SubProfilePickerController::Status SubProfilePickerController::status() const {
    return statusOf(bloc_ ? bloc_->state().kind() : SubProfileState::Kind::initial);
}

QString SubProfilePickerController::errorMessage() const { return bloc_ ? bloc_->state().message() : QString(); }

// Counts the last loaded list: with 5 entries another may be added, with 6 not.
bool SubProfilePickerController::showAddTile() const { return offersAdd(static_cast<int>(loaded_.size())); }

void SubProfilePickerController::start() {
    if (started_) return;
    // Set before the id is checked, so a start without a profile is not repeated either, even if
    // an id is set later.
    started_ = true;
    if (profileId_ <= 0) {
        // No signed-in provider profile: there is nobody to choose for. Deferred, so that the page that
        // is being built is not replaced while it is made.
        QTimer::singleShot(0, this, [this] { emit navigate(QStringLiteral("/login")); });
        return;
    }
    if (!bloc_) setDependencies(wiredDependencies<SubProfilePickerController>());
    reload();
}

void SubProfilePickerController::reload() {
    if (bloc_ && profileId_ > 0) bloc_->add(SubProfileLoad{profileId_});
}

void SubProfilePickerController::choose(qint64 subProfileId) {
    if (!bloc_ || tapped_.contains(subProfileId)) return;
    // Marked before the event is added, so a refusal that arrives during the call finds the mark
    // to remove. Marks are kept per id: after a tap on 7, tile 8 can still be chosen.
    tapped_.insert(subProfileId);
    bloc_->add(SubProfileSwitch{profileId_, subProfileId});
}

void SubProfilePickerController::remove(qint64 subProfileId) {
    if (bloc_) bloc_->add(SubProfileDelete{profileId_, subProfileId});
}

QVariant SubProfilePickerController::subProfile(qint64 subProfileId) const {
    for (const auto& p : loaded_)
        if (p.id == subProfileId) return QVariant::fromValue(p);
    // The editor's setProfile takes this invalid value as a request for an empty form.
    return {};
}

void SubProfilePickerController::onState(const SubProfileState& state) {
    if (state.kind() == SubProfileState::Kind::loaded) {
        // The tiles are made anew from each list, their marks unset.
        loaded_ = state.profiles();
        QList<SubProfileTile> tiles;
        for (const auto& p : loaded_) tiles.append(tileOf(p));
        tiles_->setRows(tiles);
        tapped_.clear();
    }
    // Comes after the list is stored, because showAddTile is read again on this signal and counts
    // loaded_.
    emit stateChanged();
    if (state.kind() == SubProfileState::Kind::switched) emit navigate(QStringLiteral("/home"));
}
