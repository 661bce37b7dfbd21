#pragma once

#include "core/catalogue/channel.h"
#include "core/catalogue/rated_content.h"
#include "core/catalogue/series.h"
#include "core/catalogue/vod_item.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// One tab of the favourites screen as grid cells: a channel, a movie, a series or a rated title each.
// Rows are read from the state's own list (shared with it, not copied).
class FavoritesGridModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Given by the favourites screen's controller")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged FINAL)
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        ImageRole,     // logo or cover, "" when none
        HasRatingRole, // a series with a rating, or a rated title
        RatingRole,    // the series' rating, or the thumbs rating
        TypeRole,      // "channel", "vod" or "series"
        FavoriteRole,
    };

    using QAbstractListModel::QAbstractListModel;

    void setChannels(const QList<Channel>& channels);
    void setMovies(const QList<VodItem>& movies);
    void setSeries(const QList<Series>& series);
    void setRated(const QList<RatedContent>& rated);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const Channel* channelAt(int row) const;
    // "/vod/<id>" or "/series/<id>" for a movie, series or rated row; "" otherwise.
    QString locationAt(int row) const;

Q_SIGNALS:
    void countChanged();

private:
    enum class Kind { none, channels, movies, series, rated };
    template <class T>
    void replace(Kind kind, QList<T>& list, const QList<T>& items);

    Kind kind_ = Kind::none;
    QList<Channel> channels_;
    QList<VodItem> movies_;
    QList<Series> series_;
    QList<RatedContent> rated_;
};
