/*
 * Holds one title's ratings and derives the texts and colours drawn from them. Setters compare
 * before they store, so the change signal is sent only for a real change.
 */
#include "features/vod/presentation/rating_bar_model.h"

void RatingBarModel::setRatings(const OmdbRatings& ratings) {
    if (ratings == ratings_) return;
    ratings_ = ratings;
    Q_EMIT changed();
}

void RatingBarModel::set(std::optional<QString>& field, const QString& value) {
    // Empty text is stored as absent, so clearing a field that is already absent sends no signal.
    const std::optional<QString> next = value.isEmpty() ? std::nullopt : std::optional<QString>(value);
    if (next == field) return;
    field = next;
    Q_EMIT changed();
}

bool RatingBarModel::rottenFresh() const {
    const std::optional<int> score = ratings_.rottenTomatoesInt();
    // A missing score counts as fresh here, although rottenVerdict then gives no text.
    return !score || *score >= 60;
}

QString RatingBarModel::rottenVerdict() const {
    const std::optional<int> score = ratings_.rottenTomatoesInt();
    if (!score) return {};
    if (*score >= 75) return QStringLiteral("Certified Fresh");
    if (*score >= 60) return QStringLiteral("Fresh");
    return QStringLiteral("Rotten");
}

QString RatingBarModel::awardText() const {
    const std::optional<QString>& awards = ratings_.awards;
    if (!awards || *awards == QLatin1String("N/A") || !awards->contains(QLatin1String("Oscar"))) return {};
    // A text of 30 characters stays whole; one of 31 becomes its first 30 plus "...".
    if (awards->size() <= kAwardLength) return *awards;
    return awards->left(kAwardLength) + QStringLiteral("...");
}

// 61 is green, 60 and 40 are yellow, 39 is red; a missing score arrives as 0 and is red.
QColor RatingBarModel::colorForMetascore(int score) {
    if (score >= 61) return QColor::fromRgba(0xFF66CC33);
    if (score >= 40) return QColor::fromRgba(0xFFFFCC33);
    return QColor::fromRgba(0xFFFF0000);
}
