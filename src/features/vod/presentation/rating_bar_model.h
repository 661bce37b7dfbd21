#pragma once

#include "core/omdb/omdb_ratings.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What MultiRatingBar draws from a title's OMDb ratings (empty text = absent; "N/A" = missing): an IMDb
// chip, a Rotten Tomatoes chip with its verdict, a Metacritic chip coloured by score and an Oscar badge.
class RatingBarModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString imdbRating READ imdbRating WRITE setImdbRating NOTIFY changed FINAL)
    Q_PROPERTY(QString imdbVotes READ imdbVotes WRITE setImdbVotes NOTIFY changed FINAL)
    Q_PROPERTY(QString rottenTomatoes READ rottenTomatoes WRITE setRottenTomatoes NOTIFY changed FINAL)
    Q_PROPERTY(QString metacritic READ metacritic WRITE setMetacritic NOTIFY changed FINAL)
    Q_PROPERTY(QString awards READ awards WRITE setAwards NOTIFY changed FINAL)
    Q_PROPERTY(bool hasAnyRating READ hasAnyRating NOTIFY changed FINAL)
    Q_PROPERTY(bool hasImdb READ hasImdb NOTIFY changed FINAL)
    Q_PROPERTY(bool hasRottenTomatoes READ hasRottenTomatoes NOTIFY changed FINAL)
    Q_PROPERTY(bool hasMetacritic READ hasMetacritic NOTIFY changed FINAL)
    Q_PROPERTY(bool rottenFresh READ rottenFresh NOTIFY changed FINAL)
    Q_PROPERTY(QString rottenVerdict READ rottenVerdict NOTIFY changed FINAL)
    Q_PROPERTY(int metacriticScore READ metacriticScore NOTIFY changed FINAL)
    Q_PROPERTY(QColor metacriticColor READ metacriticColor NOTIFY changed FINAL)
    // Empty when no badge is shown.
    Q_PROPERTY(QString awardText READ awardText NOTIFY changed FINAL)
public:
    static constexpr int kAwardLength = 30;

    using QObject::QObject;

    void setRatings(const OmdbRatings& ratings);
    const OmdbRatings& ratings() const { return ratings_; }

    QString imdbRating() const { return ratings_.imdbRating.value_or(QString()); }
    void setImdbRating(const QString& v) { set(ratings_.imdbRating, v); }
    QString imdbVotes() const { return ratings_.imdbVotes.value_or(QString()); }
    void setImdbVotes(const QString& v) { set(ratings_.imdbVotes, v); }
    QString rottenTomatoes() const { return ratings_.rottenTomatoes.value_or(QString()); }
    void setRottenTomatoes(const QString& v) { set(ratings_.rottenTomatoes, v); }
    QString metacritic() const { return ratings_.metacritic.value_or(QString()); }
    void setMetacritic(const QString& v) { set(ratings_.metacritic, v); }
    QString awards() const { return ratings_.awards.value_or(QString()); }
    void setAwards(const QString& v) { set(ratings_.awards, v); }

    bool hasAnyRating() const { return ratings_.hasAnyRating(); }
    bool hasImdb() const { return ratings_.hasImdb(); }
    bool hasRottenTomatoes() const { return ratings_.hasRottenTomatoes(); }
    bool hasMetacritic() const { return ratings_.hasMetacritic(); }

    // A thumbs-up unless the score is a number below 60.
    bool rottenFresh() const;
    // "Certified Fresh" from 75, "Fresh" from 60, "Rotten" below; empty when the score is no number.
    QString rottenVerdict() const;
    int metacriticScore() const { return ratings_.metacriticInt().value_or(0); }
    QColor metacriticColor() const { return colorForMetascore(metacriticScore()); }
    QString awardText() const;

    static QColor colorForMetascore(int score);

Q_SIGNALS:
    void changed();

private:
    void set(std::optional<QString>& field, const QString& value);

    OmdbRatings ratings_;
};
