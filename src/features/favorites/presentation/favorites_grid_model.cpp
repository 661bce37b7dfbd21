/*
 * Shows one of four favourite lists as a flat grid model. The setters all go through replace,
 * which swaps the rows and records in kind_ which list is live; rowCount, data and the lookups by
 * row then branch on kind_. Cells therefore see the same roles whatever the list holds, with fixed
 * values where a kind has no such field.
 */
#include "features/favorites/presentation/favorites_grid_model.h"

// Rows removed then inserted rather than a reset: a grid still making cells ahead of the scroll in the
// background follows removals and insertions, not a reset.
template <class T>
void FavoritesGridModel::replace(Kind kind, QList<T>& list, const QList<T>& items) {
    // Taken before anything changes, for the removal range and for the count comparison at the
    // end.
    const int before = rowCount();
    if (before > 0) {
        // The last row is inclusive: 5 rows are removed as 0 to 4. The list has to be emptied
        // between begin and end, since views expect the model to change only inside that pair.
        beginRemoveRows({}, 0, before - 1);
        list.clear();
        // With no kind the model reports zero rows, which matches the removal just announced to
        // the views.
        kind_ = Kind::none;
        endRemoveRows();
    }
    // Set even when items is empty, so the model knows its kind while it has no rows.
    kind_ = kind;
    if (!items.isEmpty()) {
        beginInsertRows({}, 0, int(items.size()) - 1);
        list = items;
        endInsertRows();
    }
    // Only the net result counts: 4 rows replaced by 4 others give removals and insertions but no
    // countChanged.
    if (rowCount() != before) Q_EMIT countChanged();
}

void FavoritesGridModel::setChannels(const QList<Channel>& channels) { replace(Kind::channels, channels_, channels); }
void FavoritesGridModel::setMovies(const QList<VodItem>& movies) { replace(Kind::movies, movies_, movies); }
void FavoritesGridModel::setSeries(const QList<Series>& series) { replace(Kind::series, series_, series); }
void FavoritesGridModel::setRated(const QList<RatedContent>& rated) { replace(Kind::rated, rated_, rated); }

int FavoritesGridModel::rowCount(const QModelIndex& parent) const {
    // A flat list has no children, so a valid parent has no rows.
    if (parent.isValid()) return 0;
    switch (kind_) {
    case Kind::none: return 0;
    case Kind::channels: return int(channels_.size());
    case Kind::movies: return int(movies_.size());
    case Kind::series: return int(series_.size());
    case Kind::rated: return int(rated_.size());
    }
    return 0;
}

QVariant FavoritesGridModel::data(const QModelIndex& index, int role) const {
    const int row = index.row();
    // An invalid index has row -1 and stops here; the upper bound comes from the live list, so the
    // at calls below stay in range.
    if (row < 0 || row >= rowCount()) return {};
    switch (kind_) {
    case Kind::channels: {
        const Channel& c = channels_.at(row);
        switch (role) {
        case IdRole: return c.id;
        case NameRole: return c.name;
        case ImageRole: return c.logoUrl.value_or(QString());
        // Channels carry no rating, so a cell can test this role instead of reading 0.0 as a
        // score.
        case HasRatingRole: return false;
        case RatingRole: return 0.0;
        case TypeRole: return QStringLiteral("channel");
        case FavoriteRole: return c.isFavorite;
        }
        // A role that this kind does not handle leaves the switch and ends in the empty QVariant
        // at the bottom.
        break;
    }
    case Kind::movies: {
        const VodItem& m = movies_.at(row);
        switch (role) {
        case IdRole: return m.id;
        case NameRole: return m.name;
        case ImageRole: return m.coverUrl.value_or(QString());
        // Keeps an unrated movie apart from one rated 0.0, which the rating role alone would show
        // alike.
        case HasRatingRole: return m.rating.has_value();
        case RatingRole: return m.rating.value_or(0.0);
        case TypeRole: return QStringLiteral("vod");
        case FavoriteRole: return m.isFavorite;
        }
        break;
    }
    case Kind::series: {
        const Series& s = series_.at(row);
        switch (role) {
        case IdRole: return s.id;
        case NameRole: return s.name;
        case ImageRole: return s.coverUrl.value_or(QString());
        case HasRatingRole: return s.rating.has_value();
        case RatingRole: return s.rating.value_or(0.0);
        case TypeRole: return QStringLiteral("series");
        case FavoriteRole: return s.isFavorite;
        }
        break;
    }
    case Kind::rated: {
        const RatedContent& r = rated_.at(row);
        switch (role) {
        case IdRole: return r.id;
        case NameRole: return r.name;
        case ImageRole: return r.coverUrl.value_or(QString());
        case HasRatingRole: return true;
        case RatingRole: return double(r.rating);
        case TypeRole: return r.type;
        // A rated title is listed for its rating, and its favourite mark is not looked up here.
        case FavoriteRole: return false;
        }
        break;
    }
    case Kind::none: break;
    }
    return {};
}

QHash<int, QByteArray> FavoritesGridModel::roleNames() const {
    return {{IdRole, "itemId"},     {NameRole, "name"}, {ImageRole, "imageUrl"},     {HasRatingRole, "hasRating"},
            {RatingRole, "rating"}, {TypeRole, "type"}, {FavoriteRole, "isFavorite"}};
}

// The pointer leads into the model's own list, so use it at once: the next setChannels can
// invalidate it. Other kinds and rows out of range give null.
const Channel* FavoritesGridModel::channelAt(int row) const {
    return kind_ == Kind::channels && row >= 0 && row < channels_.size() ? &channels_.at(row) : nullptr;
}

QString FavoritesGridModel::locationAt(int row) const {
    if (row < 0 || row >= rowCount()) return {};
    switch (kind_) {
    case Kind::movies: return QStringLiteral("/vod/") + movies_.at(row).id;
    case Kind::series: return QStringLiteral("/series/") + series_.at(row).id;
    case Kind::rated: {
        const RatedContent& r = rated_.at(row);
        // Any type other than "vod" is taken as a series: type "vod" with id 12 gives "/vod/12",
        // type "series" gives "/series/12".
        return (r.type == QLatin1String("vod") ? QStringLiteral("/vod/") : QStringLiteral("/series/")) + r.id;
    }
    // Channels have no location; they are reached through channelAt.
    default: return {};
    }
}
