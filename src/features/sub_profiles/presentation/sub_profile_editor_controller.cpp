/*
 * Holds the form of a sub-profile editor as separate fields and joins them into one record when it
 * is saved. Setting the profile fills or resets those fields, and whether an original is held
 * decides later between an update and a creation. Saving builds a draft and hands it to a
 * coroutine, which works from its own copies and answers through signals. An update passes the
 * save guard first, if there is one, and achievements are reported once the repository call has
 * succeeded.
 */
#include "features/sub_profiles/presentation/sub_profile_editor_controller.h"

#include "core/errors/failure_text.h"
#include "core/gamification/achievement_tracker.h"
#include "core/gamification/avatar_catalog.h"
#include "features/sub_profiles/domain/sub_profile_repository.h"
#include "features/sub_profiles/presentation/avatar_view.h"

const QString SubProfileEditorController::kDefaultAvatar = QStringLiteral("gaming_controller");

const QList<quint32>& SubProfileEditorController::colors() {
    static const QList<quint32> list = {0xFF4A9EFF, 0xFF8B5CF6, 0xFFFF6B6B, 0xFF10B981,
                                        0xFFF59E0B, 0xFFEC4899, 0xFF06B6D4, 0xFFFF8C00};
    return list;
}

QString SubProfileEditorController::genresSubtitleFor(int count) {
    if (count == 0) return QStringLiteral("Aucun selectionne");
    return QString::number(count) + QStringLiteral(" genre(s)");
}

SubProfileEditorController::SubProfileEditorController(QObject* parent) : QObject(parent) {}

// A running save shares this flag through its own pointer, so it can still read it after the
// editor is gone.
SubProfileEditorController::~SubProfileEditorController() { *alive_ = false; }

void SubProfileEditorController::setDependencies(Dependencies dependencies) {
    repository_ = std::move(dependencies.repository);
    guard_ = std::move(dependencies.saveGuard);
    achievements_ = std::move(dependencies.achievements);
    wired_ = true;
}

void SubProfileEditorController::componentComplete() {
    // The flag is tested, not the pointers, so dependencies set earlier stay even when some of
    // them are null.
    if (!wired_) setDependencies(wiredDependencies<SubProfileEditorController>());
}

void SubProfileEditorController::setProfileId(qint64 id) {
    if (id == profileId_) return;
    profileId_ = id;
    emit formChanged();
}

QVariant SubProfileEditorController::profile() const {
    return original_ ? QVariant::fromValue(*original_) : QVariant();
}

void SubProfileEditorController::setProfile(const QVariant& value) {
    // The exact type is required too: a value that merely converts to SubProfile counts as none
    // and resets the form.
    if (value.canConvert<SubProfile>() && value.metaType() == QMetaType::fromType<SubProfile>()) {
        const auto p = value.value<SubProfile>();
        original_ = p;
        name_ = p.name;
        avatarId_ = p.avatarId;
        isChild_ = p.isChild;
        color_ = p.accentColorValue;
        genres_ = p.genrePreferences;
    } else {
        original_.reset();
        name_.clear();
        avatarId_ = kDefaultAvatar;
        isChild_ = false;
        color_.reset();
        genres_.clear();
    }
    // No comparison first, unlike the other setters: setting the same profile again throws away
    // the edits made since.
    emit formChanged();
}

void SubProfileEditorController::setName(const QString& name) {
    if (name == name_) return;
    name_ = name;
    emit formChanged();
}

void SubProfileEditorController::setAvatarId(const QString& id) {
    if (id == avatarId_) return;
    avatarId_ = id;
    emit formChanged();
}

void SubProfileEditorController::setIsChild(bool child) {
    if (child == isChild_) return;
    isChild_ = child;
    emit formChanged();
}

int SubProfileEditorController::colorIndex() const {
    if (!color_) return 0;
    // Swatches count from 1 because 0 means no stored colour: 0xFF8B5CF6 is at position 1 of the
    // list and gives 2.
    const auto i = colors().indexOf(*color_);
    // A colour stored by another version and not among the swatches: no swatch is marked.
    return i < 0 ? -1 : static_cast<int>(i) + 1;
}

void SubProfileEditorController::setColorIndex(int index) {
    std::optional<quint32> next;
    // The reverse of colorIndex: 2 picks colors()[1] and 0 leaves `next` empty. Other values
    // outside 1 to 8 change nothing, so passing back the -1 of an unknown colour does not erase
    // it.
    if (index > 0 && index <= colors().size()) next = colors()[index - 1];
    else if (index != 0) return;
    if (next == color_) return;
    color_ = next;
    emit formChanged();
}

QColor SubProfileEditorController::accent() const {
    return QColor::fromRgba(color_.value_or(SubProfile::kDefaultAccent));
}

void SubProfileEditorController::setGenres(const QStringList& genres) {
    if (genres == genres_) return;
    genres_ = genres;
    emit formChanged();
}

QList<AvatarView> SubProfileEditorController::avatars() const {
    QList<AvatarView> out;
    for (const auto& preset : AvatarCatalog::avatars()) out.append(AvatarView::of(preset.id));
    return out;
}

QList<QColor> SubProfileEditorController::colorChoices() const {
    // The first choice is the default accent, drawn as a gradient of its own: no colour of its own.
    QList<QColor> out{QColor()};
    // Same order as colors() behind the one extra entry, so a position here equals the colorIndex
    // value.
    for (quint32 c : colors()) out.append(QColor::fromRgba(c));
    return out;
}

void SubProfileEditorController::setSaving(bool value) {
    if (value == saving_) return;
    saving_ = value;
    emit savingChanged();
}

void SubProfileEditorController::save() {
    const QString trimmed = name_.trimmed();
    if (trimmed.isEmpty() || saving_ || !repository_) return;
    // Starting from the original carries over the fields that the form does not edit, such as the
    // id.
    SubProfile draft = original_.value_or(SubProfile{});
    draft.profileId = original_ ? original_->profileId : profileId_;
    draft.name = trimmed;
    draft.avatarId = avatarId_;
    draft.isChild = isChild_;
    draft.accentColorValue = color_;
    draft.genrePreferences = genres_;
    // Must come before run: the coroutine starts at once and may finish before the call returns,
    // and the flag set afterwards would then stay on.
    setSaving(true);
    run(std::move(draft));
}

// The editor may close while the save runs: the task keeps what it uses and checks `alive` after each wait.
QCoro::Task<> SubProfileEditorController::run(SubProfile draft) {
    auto alive = alive_;
    auto repository = repository_;
    auto guard = guard_;
    auto achievements = achievements_;
    const bool editing = original_.has_value();
    // A new profile is compared with the default, so creating one with "gaming_controller" does
    // not report set_avatar.
    const QString previousAvatar = editing ? original_->avatarId : kDefaultAvatar;
    try {
        if (editing) {
            // An empty guard lets the edit through. A refusal ends the save with neither saved nor
            // saveFailed.
            if (guard && !co_await guard(draft)) {
                if (*alive) setSaving(false);
                co_return;
            }
            co_await repository->updateSubProfile(draft);
        } else {
            co_await repository->createSubProfile(draft.profileId, draft.name, draft.avatarId, draft.isChild,
                                                  draft.accentColorValue, draft.genrePreferences);
            reportAchievementEvent(achievements, QStringLiteral("create_subprofile"));
            reportAchievementEvent(achievements, QStringLiteral("create_3_subprofiles"));
            if (draft.isChild) reportAchievementEvent(achievements, QStringLiteral("child_profile"));
        }
        if (draft.avatarId != previousAvatar) reportAchievementEvent(achievements, QStringLiteral("set_avatar"));
        // Tested only after the achievements, so a finished save still counts when the editor has
        // closed meanwhile.
        if (!*alive) co_return;
        setSaving(false);
        emit saved();
        co_return;
    } catch (...) {
        // save() drops the task, so an exception that got past this handler would reach nobody.
        if (*alive)
            emit saveFailed(shownFailureText(QStringLiteral("[SubProfiles] Not saved"), std::current_exception()));
    }
    // Asked again because a slot on saveFailed may have destroyed the editor.
    if (*alive) setSaving(false);
}
