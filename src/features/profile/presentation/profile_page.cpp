/*
 * Runs the profile screen: open() wires the services if needed, shows the current profile at once
 * and starts reading the figures, whose level decides which avatars and frames are locked. An edit
 * changes profile_ and signals first, then a coroutine stores it while the screen carries on.
 * Level, category and profile all feed refreshChoices(), which rebuilds both pickers and so must
 * run after a change to any of the three that affects them. closed_ makes late figures and
 * identity changes fall away until the next open().
 */
#include "features/profile/presentation/profile_page.h"

#include "core/errors/error_zone.h"
#include "core/gamification/achievement_tracker.h"
#include "core/gamification/avatar_catalog.h"
#include "core/gamification/cosmetic_colors.h"
#include "core/profile/profile_manager.h"
#include "core/profile/viewer_identity.h"

#include <QDateTime>
#include <QPointer>
#include <QTextBoundaryFinder>

namespace {

// The pointer leads into the list that frames() hands out, so that list must be a lasting one.
// Null means an unknown id.
const ProfileFrame* levelFrameOf(const QString& id) {
    for (const ProfileFrame& frame : AvatarCatalog::frames())
        if (frame.id == id) return &frame;
    return nullptr;
}

const AvatarPreset* avatarOf(const QString& id) {
    for (const AvatarPreset& avatar : AvatarCatalog::avatars())
        if (avatar.id == id) return &avatar;
    return nullptr;
}

// The label of each category tab, in catalogue order.
QString categoryEmoji(const QString& category) {
    static const QHash<QString, QString> emoji{{"Gaming", "🎮"}, {"Animaux", "🐾"}, {"Espace", "🚀"}, {"Food", "🍕"},
                                               {"Sports", "⚽"}, {"Nature", "🌿"},  {"Tech", "🤖"}};
    return emoji.value(category);
}

} // namespace

// These coroutines are static so that they hold no raw page pointer. loadFigures() keeps a
// QPointer, which turns null when the page is destroyed; store() owns its services and copies of
// the strings, so a save can finish after the page has gone.
class ProfilePageTasks {
public:
    using Page = QPointer<ProfilePage>;

    static QCoro::Task<> loadFigures(Page page, std::shared_ptr<ProfileFiguresSource> source) {
        ProfileFigures figures;
        try {
            figures = co_await source->load();
        } catch (...) {
            // Nothing is shown for a failed read: the screen keeps its first values.
            co_return;
        }
        // The page outlives close(), so both tests are needed. A read begun before a close is
        // still applied if the page has been opened again by the time it ends.
        if (!page || page->closed_) co_return;
        page->applyFigures(figures);
    }

    // Saves are not awaited by the screen, and a failed one is not reported. The name and the avatar are the
    // shown viewer's; the frame is the installation's.
    static QCoro::Task<> store(std::shared_ptr<ProfileManager> profiles, std::shared_ptr<ViewerIdentity> identity,
                               QString key, QString value) {
        try {
            // Any key other than the name's and the avatar's is taken as the frame's, so a new
            // kind of edit needs its own branch before the last. The first two branches need a
            // non-null identity, which their callers check.
            if (key == QLatin1String(ProfileManager::kDisplayNameKey)) co_await identity->setDisplayName(value);
            else if (key == QLatin1String(ProfileManager::kAvatarKey)) co_await identity->setAvatar(value);
            else co_await profiles->setFrame(value);
        } catch (...) {}
    }
};

ProfilePage::ProfilePage(QObject* parent) : QObject(parent) {}

ProfilePage::~ProfilePage() = default;

void ProfilePage::setDependencies(Dependencies dependencies) {
    profiles_ = std::move(dependencies.profiles);
    // Someone else may keep the old identity alive; without this it would go on changing the page.
    if (identity_) disconnect(identity_.get(), nullptr, this, nullptr);
    identity_ = std::move(dependencies.identity);
    if (!identity_ && profiles_) identity_ = std::make_shared<ViewerIdentity>(profiles_, nullptr);
    // Another viewer chosen while the screen is up (or one renamed elsewhere) shows as themselves.
    if (identity_)
        connect(identity_.get(), &ViewerIdentity::changed, this, [this] {
            if (closed_) return;
            const UserProfile shown = identity_->shown();
            // A signal that brings nothing new, such as the echo of an edit already made to
            // profile_, stops here.
            if (shown == profile_) return;
            profile_ = shown;
            Q_EMIT profileChanged();
            refreshChoices();
        });
    figuresSource_ = std::move(dependencies.figures);
    if (achievements_) disconnect(achievements_.get(), nullptr, this, nullptr);
    achievements_ = std::move(dependencies.achievements);
    if (achievements_) {
        // The figures are read again as a whole, and applyFigures() then renews the locks, so a
        // level gained while the screen is up opens its choices.
        connect(achievements_.get(), &AchievementTracker::changed, this, [this] {
            if (!closed_ && figuresSource_)
                launchGuarded(ProfilePageTasks::loadFigures(QPointer(this), figuresSource_));
        });
    }
}

QString ProfilePage::avatarEmoji() const { return AvatarCatalog::getAvatar(profile_.avatarId).emoji; }

QList<QColor> ProfilePage::avatarColors() const {
    return cosmeticColorList(AvatarCatalog::getAvatar(profile_.avatarId).colors);
}

bool ProfilePage::hasFrame() const { return AvatarCatalog::getFrame(profile_.frameId).id != QLatin1String("none"); }

QList<QColor> ProfilePage::frameColors() const {
    return cosmeticColorList(AvatarCatalog::getFrame(profile_.frameId).colors);
}

double ProfilePage::frameGlow() const { return AvatarCatalog::getFrame(profile_.frameId).glow; }

QStringList ProfilePage::categoryLabels() const {
    QStringList labels;
    for (const QString& category : AvatarCatalog::categories())
        labels.append(categoryEmoji(category) + u' ' + category);
    return labels;
}

QString ProfilePage::memberSinceText(const QString& isoDate) {
    QDate date = QDateTime::fromString(isoDate, Qt::ISODateWithMs).date();
    if (!date.isValid()) date = QDate::fromString(isoDate, Qt::ISODate);
    // Must come before the table is used: an invalid date has month 0, which would index -1. For
    // "2025-08-03" the month is 8, index 7, giving "Aoû 2025".
    if (!date.isValid()) return {};
    static const char* const months[] = {"Jan", "Fév", "Mar", "Avr", "Mai", "Jun",
                                         "Jul", "Aoû", "Sep", "Oct", "Nov", "Déc"};
    return QString::fromUtf8(months[date.month() - 1]) + u' ' +
           QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
}

int ProfilePage::graphemeCount(const QString& text) {
    // The finder starts at 0 and each step ends one character, until it returns -1 at the end. "e"
    // followed by a combining accent counts 1, and an empty text counts 0.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0) ++count;
    return count;
}

void ProfilePage::open() {
    if (!profiles_) setDependencies(wiredDependencies<ProfilePage>());
    // Must be cleared before the read starts, or its figures would be dropped.
    closed_ = false;
    if (identity_) profile_ = identity_->shown();
    Q_EMIT profileChanged();
    // Fills the pickers without waiting for the figures, using the level held so far (1 on a first
    // opening); applyFigures() fills them again.
    refreshChoices();
    if (figuresSource_) launchGuarded(ProfilePageTasks::loadFigures(QPointer(this), figuresSource_));
}

// Nothing is cancelled: a read under way finishes and finds the flag set.
void ProfilePage::close() { closed_ = true; }

void ProfilePage::applyFigures(const ProfileFigures& figures) {
    figures_ = figures;
    memberSince_ = memberSinceText(figures.firstUseDate);
    figuresLoaded_ = true;
    Q_EMIT figuresChanged();
    refreshChoices();
}

void ProfilePage::selectCategory(int index) {
    // The range check protects refreshChoices(), which uses the stored index without testing it.
    if (index < 0 || index >= AvatarCatalog::categories().size() || index == selectedCategory_) return;
    selectedCategory_ = index;
    Q_EMIT categoryChanged();
    refreshChoices();
}

void ProfilePage::refreshChoices() {
    const int level = figures_.level;
    const auto categorized = AvatarCatalog::categorizedAvatars();
    // A reference into `categorized`, which therefore has to stay a named local until the loop is
    // done.
    const QList<AvatarPreset>& shown = categorized.at(size_t(selectedCategory_)).second;
    QList<ProfileChoiceModel::Choice> avatarRows;
    int unlocked = 0;
    for (const AvatarPreset& a : shown) {
        // Reaching the required level is enough: with 5 required, level 4 is locked and level 5 is
        // open.
        const bool locked = level < a.requiredLevel;
        if (!locked) ++unlocked;
        avatarRows.append(
            {a.id, a.name, a.emoji, cosmeticColors(a.colors), 0.0, a.requiredLevel, locked, a.id == profile_.avatarId});
    }
    // For an unchanged category the ids match, so the model updates its rows in place.
    avatars_.setChoices(std::move(avatarRows));
    QList<ProfileChoiceModel::Choice> frameRows;
    for (const ProfileFrame& f : AvatarCatalog::frames())
        frameRows.append({f.id,
                          f.name,
                          {},
                          cosmeticColors(f.colors),
                          f.glow,
                          f.requiredLevel,
                          level < f.requiredLevel,
                          f.id == profile_.frameId});
    frames_.setChoices(std::move(frameRows));
    // With 3 of 8 open the line reads "3 / 8 débloqués"; with all 8 open it is empty.
    const QString line =
        unlocked < shown.size() ? QStringLiteral("%1 / %2 débloqués").arg(unlocked).arg(shown.size()) : QString();
    unlockedLine_ = line;
    Q_EMIT choicesChanged();
}

bool ProfilePage::saveName(const QString& typed) {
    const QString name = typed.trimmed();
    // The field refuses a 25th character already; a longer text reaching here is refused whole.
    if (name.isEmpty() || graphemeCount(name) > kMaxNameLength) return false;
    if (name != profile_.displayName) {
        // The arguments of copyWith are avatar, name and frame, in that order; nullopt stands for
        // a part this edit does not touch.
        profile_ = profile_.copyWith(std::nullopt, name);
        Q_EMIT profileChanged();
    }
    if (identity_) launchGuarded(ProfilePageTasks::store(profiles_, identity_, ProfileManager::kDisplayNameKey, name));
    return true;
}

bool ProfilePage::chooseAvatar(const QString& avatarId) {
    const AvatarPreset* avatar = avatarOf(avatarId);
    // An unknown id answers true because false makes the screen open the sheet of a locked avatar.
    if (!avatar) return true;
    if (figures_.level < avatar->requiredLevel) return false;
    profile_ = profile_.copyWith(avatarId);
    Q_EMIT profileChanged();
    // Moves the selection mark to the new avatar; the ids stay the same, so the picker does not
    // reset.
    refreshChoices();
    if (identity_) launchGuarded(ProfilePageTasks::store(profiles_, identity_, ProfileManager::kAvatarKey, avatarId));
    return true;
}

void ProfilePage::chooseFrame(const QString& frameId) {
    const ProfileFrame* frame = levelFrameOf(frameId);
    // The level is tested here again, so the lock does not depend on what the picker displays.
    if (!frame || figures_.level < frame->requiredLevel) return;
    profile_ = profile_.copyWith(std::nullopt, std::nullopt, frameId);
    Q_EMIT profileChanged();
    refreshChoices();
    // Tests profiles_ rather than identity_, because the frame is saved through the profile
    // manager.
    if (profiles_) launchGuarded(ProfilePageTasks::store(profiles_, identity_, ProfileManager::kFrameKey, frameId));
}

QVariantMap ProfilePage::avatarSheet(const QString& avatarId) const {
    const AvatarPreset& avatar = AvatarCatalog::getAvatar(avatarId);
    // The catalogue's own hint wins; without one, a required level of 12 gives "Atteindre le
    // niveau 12".
    const QString hint = avatar.unlockHint.isEmpty()
                             ? QStringLiteral("Atteindre le niveau %1").arg(avatar.requiredLevel)
                             : avatar.unlockHint;
    return {{QStringLiteral("emoji"), avatar.emoji},
            {QStringLiteral("colors"), cosmeticColors(avatar.colors)},
            {QStringLiteral("name"), avatar.name},
            {QStringLiteral("hint"), hint}};
}
