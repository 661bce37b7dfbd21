/*
 * Turns the three lists of a search state into one flat run of rows: a header for each section
 * that has results, then its items. No row table is kept. The row count and the meaning of a row
 * number are worked out from the list sizes on each call, so the lists may change only between the
 * begin and end calls in setResults. Row lookups go through entryAt, which the typed getters and
 * data share.
 */
#include "features/search/presentation/search_result_model.h"

namespace {

// The order of the sections on screen. rowCount and entryAt both walk this array, which keeps the
// count and the lookup in agreement. A kind left out here would get no rows, although setResults
// would still count its results.
constexpr SearchResultType kOrder[] = {SearchResultType::channel, SearchResultType::vod, SearchResultType::series};

QString kindName(SearchResultType type) {
    switch (type) {
    case SearchResultType::channel: return QStringLiteral("channel");
    case SearchResultType::vod: return QStringLiteral("vod");
    case SearchResultType::series: return QStringLiteral("series");
    }
    return {};
}

} // namespace

QString toString(SearchResultType type) { return QStringLiteral("SearchResultType.") + kindName(type); }

void SearchResultModel::setResults(const SearchState& success) {
    // Rows removed then inserted rather than a reset: a view still making rows ahead of the scroll in the
    // background follows removals and insertions, not a reset.
    if (const int before = rowCount(); before > 0) {
        // rowCount reads the lists, so the removal has to be announced while they are still full
        // and before the first one is cleared.
        beginRemoveRows({}, 0, before - 1);
        channels_.clear();
        vodItems_.clear();
        series_.clear();
        endRemoveRows();
    }
    // The new count comes from the state, because the model's own lists must stay empty until
    // beginInsertRows. With 2 channels, no movies and 3 series it is 3 + 4 = 7, inserted as rows 0
    // to 6.
    int after = 0;
    for (const qsizetype n : {success.channels().size(), success.vodItems().size(), success.series().size()})
        if (n > 0) after += int(n) + 1;
    if (after > 0) {
        beginInsertRows({}, 0, after - 1);
        channels_ = success.channels();
        vodItems_ = success.vodItems();
        series_ = success.series();
        endInsertRows();
    }
    Q_EMIT countChanged();
}

// An idle state has three empty lists, so setResults only removes rows and emits countChanged.
void SearchResultModel::clear() { setResults(SearchState::idle()); }

int SearchResultModel::sectionSize(SearchResultType type) const {
    switch (type) {
    case SearchResultType::channel: return channelCount();
    case SearchResultType::vod: return vodCount();
    case SearchResultType::series: return seriesCount();
    }
    return 0;
}

int SearchResultModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    int rows = 0;
    for (SearchResultType type : kOrder)
        if (const int n = sectionSize(type); n > 0) rows += n + 1;
    return rows;
}

// Takes whole sections off the row number until it falls inside one. With 2 channels and 3 series,
// row 4 passes the channels (4 - 3 = 1), skips the empty movies and gives series index 0; row 3
// becomes 0 there, which is the header with index -1. Negative rows and rows past the end give
// nothing.
std::optional<SearchResultModel::Entry> SearchResultModel::entryAt(int row) const {
    if (row < 0) return std::nullopt;
    for (SearchResultType type : kOrder) {
        const int n = sectionSize(type);
        if (n == 0) continue;
        if (row <= n) return Entry{type, row - 1};
        row -= n + 1;
    }
    return std::nullopt;
}

// The pointer leads into the model's own list, so it must not be kept past the next setResults or
// clear. Headers, rows of another kind and rows out of range give null.
const Channel* SearchResultModel::channelAt(int row) const {
    const auto e = entryAt(row);
    return e && e->type == SearchResultType::channel && e->index >= 0 ? &channels_.at(e->index) : nullptr;
}
const VodItem* SearchResultModel::vodAt(int row) const {
    const auto e = entryAt(row);
    return e && e->type == SearchResultType::vod && e->index >= 0 ? &vodItems_.at(e->index) : nullptr;
}
const Series* SearchResultModel::seriesAt(int row) const {
    const auto e = entryAt(row);
    return e && e->type == SearchResultType::series && e->index >= 0 ? &series_.at(e->index) : nullptr;
}

QVariant SearchResultModel::data(const QModelIndex& index, int role) const {
    const auto e = entryAt(index.row());
    if (!e) return {};
    switch (role) {
    case HeaderRole: return e->index < 0;
    case KindRole: return kindName(e->type);
    case SectionCountRole: return sectionSize(e->type);
    default: break;
    }
    // The item lists must not be read with a header's index of -1, so headers are answered here,
    // with empty strings for the text roles.
    if (e->index < 0)
        return role == TitleRole || role == ImageRole || role == SubtitleRole ? QVariant(QString()) : QVariant();
    QString title, image, subtitle;
    switch (e->type) {
    case SearchResultType::channel: {
        const Channel& c = channels_.at(e->index);
        title = c.name;
        image = c.logoUrl.value_or(QString());
        break;
    }
    case SearchResultType::vod: {
        const VodItem& m = vodItems_.at(e->index);
        title = m.name;
        image = m.coverUrl.value_or(QString());
        subtitle = m.genre.value_or(QString());
        break;
    }
    case SearchResultType::series: {
        const Series& s = series_.at(e->index);
        title = s.name;
        image = s.coverUrl.value_or(QString());
        subtitle = s.genre.value_or(QString());
        break;
    }
    }
    switch (role) {
    case TitleRole: return title;
    case ImageRole: return image;
    case SubtitleRole: return subtitle;
    default: return {};
    }
}

QHash<int, QByteArray> SearchResultModel::roleNames() const {
    return {{HeaderRole, "isHeader"}, {KindRole, "kind"},         {TitleRole, "title"},
            {ImageRole, "imageUrl"},  {SubtitleRole, "subtitle"}, {SectionCountRole, "sectionCount"}};
}
