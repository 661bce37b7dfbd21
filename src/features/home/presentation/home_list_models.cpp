/*
 * Turns lists of movies, channels, series and recommendation sections into Qt list models for QML
 * views. New data arrives through a setter, which compares it with the rows held and resets the
 * model only on a difference; the views then read it back role by role through data(). The section
 * model nests the others: each of its rows owns a movie model and a series model, handed out as
 * object pointers. For movies and channels, playerArgs() turns a row into the arguments that open
 * the player.
 */
#include "features/home/presentation/home_list_models.h"

#include "core/state/player_args.h"

#include <QQmlEngine>

#include <cmath>
#include <limits>

namespace {

QString textOr(const std::optional<QString>& value) { return value.value_or(QString()); }

} // namespace

// Gives an empty text both for a missing rating and for NaN or infinity, which would otherwise be
// written out as "nan" or "inf". A rating of 7.96 becomes "8.0".
QString homeRatingText(const std::optional<double>& rating) {
    if (!rating || !std::isfinite(*rating)) return {};
    return QString::number(*rating, 'f', 1);
}

// ---- movies ----

HomeVodListModel::HomeVodListModel(bool showProgress, QObject* parent)
    : HomeListModel(parent), showProgress_(showProgress) {}

void HomeVodListModel::setItems(const QList<VodItem>& items) { replaceRows(items_, items); }

// The list is flat: only the invalid root index has children, so asking below a card must give 0.
int HomeVodListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(items_.size()); }

QVariant HomeVodListModel::data(const QModelIndex& index, int role) const {
    const VodItem* row = rowOf(items_, index);
    if (!row) return {};
    const VodItem& item = *row;
    switch (role) {
    case ItemIdRole: return item.id;
    case NameRole: return item.name;
    case CoverUrlRole: return textOr(item.coverUrl);
    case ProgressRole: {
        // A strip made without progress and a movie at position 0 both end as -1, so the view has
        // one value to test for "no bar". Position 1800 of 7200 s gives 0.25.
        const auto fraction = showProgress_ ? progress(item) : std::nullopt;
        return fraction && *fraction > 0 ? *fraction : -1.0;
    }
    case RatingTextRole: return homeRatingText(item.rating);
    default: return {};
    }
}

QHash<int, QByteArray> HomeVodListModel::roleNames() const {
    return {{ItemIdRole, "itemId"},
            {NameRole, "name"},
            {CoverUrlRole, "coverUrl"},
            {ProgressRole, "progress"},
            {RatingTextRole, "ratingText"}};
}

std::optional<double> HomeVodListModel::progress(const VodItem& item) {
    // Rules out an unknown or zero duration before the division below.
    if (!item.durationSecs || *item.durationSecs < 1) return std::nullopt;
    // The saved position can lie outside the duration, so the fraction is clamped: 7300 of 7200 s
    // gives 1.0, not 1.01.
    return qBound(0.0, double(item.lastPosition) / double(*item.durationSecs), 1.0);
}

std::optional<int> HomeVodListModel::startPosition(const VodItem& item) {
    // 60 s still starts from the beginning; 61 s resumes at 61.
    if (item.lastPosition < 61) return std::nullopt;
    // The minimum is taken in 64 bits before narrowing, so an oversized position becomes the
    // largest int instead of wrapping to a wrong value.
    return int(qMin<qint64>(item.lastPosition, std::numeric_limits<int>::max()));
}

QVariant HomeVodListModel::playerArgs(int row) const {
    // The row comes from QML as a plain int, not a checked model index, so it is tested here
    // before at().
    if (row < 0 || row >= items_.size()) return {};
    const VodItem& item = items_.at(row);
    PlayerArgs args;
    args.streamUrl = item.streamUrl;
    args.title = item.name;
    args.isLive = false;
    args.vodId = item.id;
    args.startPosition = startPosition(item);
    args.categoryId = item.categoryId;
    return args.toVariant();
}

// ---- channels ----

void HomeChannelListModel::setItems(const QList<Channel>& items) { replaceRows(items_, items); }

int HomeChannelListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(items_.size());
}

QVariant HomeChannelListModel::data(const QModelIndex& index, int role) const {
    const Channel* row = rowOf(items_, index);
    if (!row) return {};
    const Channel& channel = *row;
    switch (role) {
    case ItemIdRole: return channel.id;
    case NameRole: return channel.name;
    case LogoUrlRole: return textOr(channel.logoUrl);
    default: return {};
    }
}

QHash<int, QByteArray> HomeChannelListModel::roleNames() const {
    return {{ItemIdRole, "itemId"}, {NameRole, "name"}, {LogoUrlRole, "logoUrl"}};
}

// A live channel carries no start position and no movie id; the player gets the channel id and
// logo instead.
QVariant HomeChannelListModel::playerArgs(int row) const {
    if (row < 0 || row >= items_.size()) return {};
    const Channel& channel = items_.at(row);
    PlayerArgs args;
    args.streamUrl = channel.streamUrl;
    args.title = channel.name;
    args.isLive = true;
    args.channelId = channel.id;
    args.logoUrl = textOr(channel.logoUrl);
    args.categoryId = channel.categoryId;
    return args.toVariant();
}

// ---- series ----

void HomeSeriesListModel::setItems(const QList<Series>& items) { replaceRows(items_, items); }

int HomeSeriesListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(items_.size()); }

QVariant HomeSeriesListModel::data(const QModelIndex& index, int role) const {
    const Series* row = rowOf(items_, index);
    if (!row) return {};
    const Series& series = *row;
    switch (role) {
    case ItemIdRole: return series.id;
    case NameRole: return series.name;
    case CoverUrlRole: return textOr(series.coverUrl);
    case RatingTextRole: return homeRatingText(series.rating);
    default: return {};
    }
}

QHash<int, QByteArray> HomeSeriesListModel::roleNames() const {
    return {{ItemIdRole, "itemId"}, {NameRole, "name"}, {CoverUrlRole, "coverUrl"}, {RatingTextRole, "ratingText"}};
}

// ---- recommendation rows ----

HomeSectionListModel::~HomeSectionListModel() = default;

void HomeSectionListModel::setSections(const QList<RecommendationSection>& sections) {
    QList<RecommendationSection> kept;
    for (const auto& section : sections)
        if (!section.isEmpty()) kept << section;
    // The comparison is made after the empty sections are dropped, so an empty section coming or
    // going causes no reset.
    if (kept == sections_) return;
    const bool countChanges = kept.size() != sections_.size();
    beginResetModel();
    sections_ = kept;
    // Destroys the movie and series models of the old rows. Pointers given out earlier through
    // MoviesRole and SeriesRole end here, which is why it happens inside the reset.
    rows_.clear();
    for (const auto& section : kept) {
        Row row{section, std::make_unique<HomeVodListModel>(false), std::make_unique<HomeSeriesListModel>()};
        row.movies->setItems(section.movies);
        row.series->setItems(section.series);
        // Owned here: QML must never take them over and free them.
        QQmlEngine::setObjectOwnership(row.movies.get(), QQmlEngine::CppOwnership);
        QQmlEngine::setObjectOwnership(row.series.get(), QQmlEngine::CppOwnership);
        // Moving the row moves only the owning pointers; the two models stay at their addresses,
        // even when the vector grows.
        rows_.push_back(std::move(row));
    }
    endResetModel();
    // Sent after the reset has ended, so a handler that reads count gets the new number of rows.
    if (countChanges) Q_EMIT countChanged();
}

int HomeSectionListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QVariant HomeSectionListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const Row& row = rows_.at(size_t(index.row()));
    switch (role) {
    case HeadingRole: return row.section.emoji + QLatin1Char(' ') + row.section.title;
    // Wrapped as a plain QObject pointer. The model stays owned by the row, so it lives only until
    // the next differing setSections() or the end of this model.
    case MoviesRole: return QVariant::fromValue<QObject*>(row.movies.get());
    case SeriesRole: return QVariant::fromValue<QObject*>(row.series.get());
    default: return {};
    }
}

QHash<int, QByteArray> HomeSectionListModel::roleNames() const {
    return {{HeadingRole, "heading"}, {MoviesRole, "movies"}, {SeriesRole, "series"}};
}
