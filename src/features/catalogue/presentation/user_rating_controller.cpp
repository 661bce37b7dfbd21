/*
 * Keeps one title's thumbs rating in step with its stored preference. The two setters and
 * setDependencies() all end in read(), which does nothing until complete_ is set, so QML can
 * assign id and type in either order during creation without a lookup under half a key. choose()
 * changes the member and the store together, then signals.
 */
#include "features/catalogue/presentation/user_rating_controller.h"

#include "platform/preferences_store.h"

namespace {

bool isRating(int value) { return value == -2 || value == -1 || value == 1 || value == 2; }

} // namespace

UserRatingController::UserRatingController(QObject* parent) : QObject(parent) {}

QString UserRatingController::key(const QString& contentType, const QString& contentId) {
    return QStringLiteral("user_rating_") + contentType + QLatin1Char('_') + contentId;
}

std::optional<int> UserRatingController::stored(const PreferencesStore& preferences, const QString& key) {
    const std::optional<int> value = preferences.getInt(key);
    return value && isRating(*value) ? value : std::nullopt;
}

void UserRatingController::setDependencies(Dependencies dependencies) {
    services_ = std::move(dependencies);
    // Must be set before read(), which otherwise returns at once.
    complete_ = true;
    read();
}

void UserRatingController::componentComplete() {
    // Dependencies handed in earlier have already set complete_, so they are kept and the wired
    // ones are not asked for.
    if (!complete_) setDependencies(wiredDependencies<UserRatingController>());
}

void UserRatingController::setContentId(const QString& id) {
    if (id == contentId_) return;
    contentId_ = id;
    Q_EMIT contentChanged();
    read();
}

void UserRatingController::setContentType(const QString& type) {
    if (type == contentType_) return;
    contentType_ = type;
    Q_EMIT contentChanged();
    read();
}

void UserRatingController::read() {
    if (!complete_) return;
    const std::optional<int> before = rating_;
    // Without a store the title reads as unrated, and so does a stored value such as 5, which
    // stored() drops.
    rating_ = services_.preferences ? stored(*services_.preferences, key(contentType_, contentId_)) : std::nullopt;
    if (rating_ != before) Q_EMIT ratingChanged();
}

void UserRatingController::choose(int value) {
    if (!isRating(value) || contentId_.isEmpty() || contentType_.isEmpty()) return;
    const QString k = key(contentType_, contentId_);
    // Taken before the assignment below, after which rating_ has a value in any case.
    const bool first = !rating_.has_value();
    // An empty optional equals no int, so an unrated title takes the else branch.
    if (rating_ == value) {
        rating_.reset();
        if (services_.preferences) services_.preferences->remove(k);
    } else {
        rating_ = value;
        if (services_.preferences) services_.preferences->setInt(k, value);
        if (first && services_.reportAchievement) services_.reportAchievement(QString::fromLatin1(kFirstRatingEvent));
    }
    Q_EMIT ratingChanged();
}
