/*
 * Gathers the figures of the profile card, holds the look of the profile, and draws the card into
 * a PNG file. When QML completes the component, services are wired if none were given, the profile
 * is read at once and loadData() starts its reads side by side, publishing the results under one
 * signal. loading_ starts true and drops after success and failure alike. Captures are refused
 * until then, and capturing_ keeps two of them from overlapping.
 */
#include "profile_card_controller.h"

#include "core/gamification/achievement_tracker.h"
#include "core/gamification/avatar_catalog.h"
#include "core/profile/profile_manager.h"
#include "core/profile/viewer_identity.h"
#include "core/stats/stats_tracker.h"
#include "features/profile/domain/favorite_count_repository.h"
#include "l10n/s.h"
#include "platform/deployment_config.h"
#include "platform/log.h"
#include "platform/preferences_store.h"
#include "platform/share_sheet.h"
#include "shared/widgets/qml_card_renderer.h"
#include "shared/widgets/share_card_generator.h"

#include <QColor>
#include <QDateTime>
#include <QPointer>
#include <QQmlEngine>

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>

#include <exception>

namespace {

QList<QColor> colorsOf(const QList<quint32>& argb) {
    QList<QColor> list;
    // fromRgba keeps the alpha in the top byte, so 0x80FF0000 is a half-transparent red; the plain
    // QColor constructor would make it opaque.
    for (quint32 c : argb) list << QColor::fromRgba(c);
    // A single colour fills the whole gradient.
    if (list.size() == 1) list << list.first();
    return list;
}

// Awaits a read and keeps its first failure instead of throwing, so every read started together is
// awaited before the gathering gives up.
template <class T>
QCoro::Task<T> settle(QCoro::Task<T> pending, std::exception_ptr* failure) {
    // `failure` points into the caller, so it must outlive this task; loadData() awaits each one
    // before its variable goes out of scope.
    try {
        T value = co_await pending;
        co_return value;
    } catch (...) {
        // Later failures are dropped. The default value returned is only a filler, since the
        // caller rethrows before using any result.
        if (!*failure) *failure = std::current_exception();
        co_return T{};
    }
}

} // namespace

ProfileCardController::ProfileCardController(QObject* parent) : QObject(parent) {}

ProfileCardController::~ProfileCardController() = default;

void ProfileCardController::setDependencies(Dependencies dependencies) {
    tracker_ = std::move(dependencies.tracker);
    stats_ = std::move(dependencies.stats);
    preferences_ = std::move(dependencies.preferences);
    favorites_ = std::move(dependencies.favorites);
    profiles_ = std::move(dependencies.profiles);
    identity_ = std::move(dependencies.identity);
    // With neither an identity nor profiles, identity_ stays null and readProfile() shows a
    // default UserProfile.
    if (!identity_ && profiles_) identity_ = std::make_shared<ViewerIdentity>(profiles_, nullptr);
    // Keeps componentComplete() from replacing services given earlier.
    wired_ = true;
}

void ProfileCardController::componentComplete() {
    if (!wired_) setDependencies(wiredDependencies<ProfileCardController>());
    readProfile();
    // The returned task is dropped: the coroutine runs on by itself and reports through changed().
    loadData();
}

QString ProfileCardController::webHost() const { return DeploymentConfig::current().productWebHost; }

// Integer division drops the rest: 59 minutes give "0h" and 125 give "2h".
QString ProfileCardController::hoursText(qint64 minutes) { return QString::number(minutes / 60) + QStringLiteral("h"); }

std::optional<QString> ProfileCardController::memberSince(const QString& stored, const QString& locale) {
    QDateTime time = QDateTime::fromString(stored, Qt::ISODateWithMs);
    // Text that is no date-time is tried as a date alone, set at noon. An invalid date makes the
    // whole QDateTime invalid, so unreadable text ends at the check below.
    if (!time.isValid()) time = QDateTime(QDate::fromString(stored, Qt::ISODate), QTime(12, 0));
    if (!time.isValid()) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale(locale.toLatin1().constData());
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icuLocale, status));
    if (U_FAILURE(status)) return std::nullopt;
    // "yMMMM" only names the wanted fields; the generator chooses their order and punctuation for
    // the locale. English gets "MMMM y", as in "February 2025".
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString("yMMMM"), status);
    if (U_FAILURE(status)) return std::nullopt;
    icu::SimpleDateFormat format(pattern, icuLocale, status);
    if (U_FAILURE(status)) return std::nullopt;
    icu::UnicodeString text;
    format.format(UDate(time.toMSecsSinceEpoch()), text);
    // Both types hold UTF-16. The length is passed because the ICU buffer need not end in a null,
    // and QString copies the characters, so the result outlives `text`.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// Takes a snapshot: a later change of the viewer or their avatar shows only after another call.
void ProfileCardController::readProfile() {
    const UserProfile profile = identity_ ? identity_->shown() : UserProfile{};
    const AvatarPreset& avatar = AvatarCatalog::getAvatar(profile.avatarId);
    const ProfileFrame& frame = AvatarCatalog::getFrame(profile.frameId);
    displayName_ = profile.displayName;
    avatarEmoji_ = avatar.emoji;
    avatarColors_ = colorsOf(avatar.colors);
    frameColors_ = colorsOf(frame.colors);
    // A glow of 0.6 gives an opacity of 0.3; zero or less gives 0.
    frameGlowAlpha_ = frame.glow > 0 ? frame.glow * 0.5 : 0;
    Q_EMIT profileChanged();
}

QCoro::Task<> ProfileCardController::loadData() {
    // The controller may be destroyed during any wait, so no member is touched afterwards until
    // `self` has been checked. The copied pointers keep the services alive meanwhile.
    QPointer<ProfileCardController> self(this);
    auto tracker = tracker_;
    auto stats = stats_;
    auto preferences = preferences_;
    auto favorites = favorites_;
    try {
        // A missing service takes the same path as a failed read: it is logged, loading ends and
        // the figures keep their values.
        if (!tracker || !stats || !preferences || !favorites) throw std::runtime_error("services unavailable");
        std::exception_ptr failure;
        // The seven reads run together; each is awaited before a failure of any is acted on.
        auto minutes = settle(stats->getTotalMinutes(), &failure);
        auto level = settle(tracker->getLevel(), &failure);
        auto title = settle(tracker->getTitle(), &failure);
        auto score = settle(tracker->getTotalScore(), &failure);
        auto unlocked = settle(tracker->getUnlockedCount(), &failure);
        auto series = settle(favorites->countFavoriteSeries(), &failure);
        auto channels = settle(favorites->countFavoriteChannels(), &failure);
        // Results go into locals first, because the controller may already be gone. Awaiting in
        // turn does not put the reads in sequence, as they have all been started above.
        const qint64 minutesValue = co_await minutes;
        const int levelValue = co_await level;
        const QString titleValue = co_await title;
        const int scoreValue = co_await score;
        const int unlockedValue = co_await unlocked;
        const int seriesValue = co_await series;
        const int channelsValue = co_await channels;
        // One failed read discards the whole set, so the card never mixes fresh figures with
        // defaults.
        if (failure) std::rethrow_exception(failure);
        if (!self) co_return;

        // There is no wait from here to the signal, so the check of `self` still holds. Absent
        // keys count as 0.
        const int contents =
            int(preferences->getStringList(AchievementTracker::kContentIds).value_or(QStringList()).size());
        const int streak = preferences->getInt(AchievementTracker::kStreakDays).value_or(0);
        std::optional<QString> since;
        if (const auto stored = preferences->getString(AchievementTracker::kFirstUseDate))
            since = memberSince(*stored, S::of()->localeName());

        totalMinutes_ = minutesValue;
        levelNumber_ = levelValue;
        title_ = titleValue;
        totalScore_ = scoreValue;
        unlockedCount_ = unlockedValue;
        favoriteSeriesCount_ = seriesValue;
        favoriteChannelsCount_ = channelsValue;
        contentCount_ = contents;
        streakCount_ = streak;
        memberSince_ = since;
        // Cleared before the signal, so bindings see the figures and the end of loading together.
        loading_ = false;
        Q_EMIT changed();
    } catch (const std::exception& e) {
        klog::line(QStringLiteral("[PROFILE] Card figures not read: ") + QString::fromUtf8(e.what()));
        if (!self) co_return;
        // Loading ends here too; otherwise captureAndShare() would refuse for as long as the
        // controller lives.
        loading_ = false;
        Q_EMIT changed();
    }
}

void ProfileCardController::captureAndShare(double cardHeight) {
    if (loading_ || capturing_) return;
    // Set before the work is queued, so a second tap in between is refused. The queued call has
    // this controller as its context and is discarded if the controller is destroyed first.
    capturing_ = true;
    Q_EMIT capturingChanged();
    // The ring is shown for one turn of the event loop before the drawing holds the thread.
    QMetaObject::invokeMethod(
        this, [this, cardHeight] { capture(cardHeight); }, Qt::QueuedConnection);
}

void ProfileCardController::capture(double cardHeight) {
    try {
        // An object that QML did not create has no engine; the picture is then empty and no file
        // is written.
        QQmlEngine* engine = qmlEngine(this);
        const QByteArray png =
            engine ? encodePng(renderQmlCard(*engine, QStringLiteral("ProfileRecapCard"),
                                             {{QStringLiteral("controller"), QVariant::fromValue(this)}},
                                             QSizeF(kCardWidth, cardHeight), kCaptureRatio))
                   : QByteArray();
        if (!png.isEmpty())
            Q_EMIT saved(savePrivateShareFile(png, QStringLiteral("korvalune_card"), QStringLiteral(".png")));
    } catch (...) {
        Q_EMIT captureFailed(shareFailureText(QStringLiteral("[PROFILE] Card not saved"), std::current_exception()));
    }
    // Reached after a failure as well, since the handler above swallows every exception. Without
    // that, the ring would stay and further captures would be refused.
    capturing_ = false;
    Q_EMIT capturingChanged();
}
