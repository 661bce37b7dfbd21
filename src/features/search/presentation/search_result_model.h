#pragma once

#include "features/search/presentation/search_result_type.h"
#include "features/search/presentation/search_state.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The search results as one list: for each kind that found something, a header row with its count, then
// one row per result in the controller's order. The view makes its rows lazily as they scroll into view.
// The model keeps the success state's lists themselves (shared, not copied) and reads each row from them.
class SearchResultModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Given by the search screen's controller")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged FINAL)
    Q_PROPERTY(int channelCount READ channelCount NOTIFY countChanged FINAL)
    Q_PROPERTY(int vodCount READ vodCount NOTIFY countChanged FINAL)
    Q_PROPERTY(int seriesCount READ seriesCount NOTIFY countChanged FINAL)
public:
    enum Role {
        HeaderRole = Qt::UserRole + 1, // true on a section header
        KindRole,                      // "channel", "vod" or "series"
        TitleRole,
        ImageRole,        // "" when none
        SubtitleRole,     // "" when none: the view shows the kind's fixed text
        SectionCountRole, // on a header: the number of results below it
    };

    using QAbstractListModel::QAbstractListModel;

    void setResults(const SearchState& success);
    void clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int channelCount() const { return int(channels_.size()); }
    int vodCount() const { return int(vodItems_.size()); }
    int seriesCount() const { return int(series_.size()); }

    struct Entry {
        SearchResultType type;
        int index = -1; // -1: the section's header
    };
    std::optional<Entry> entryAt(int row) const;
    const Channel* channelAt(int row) const;
    const VodItem* vodAt(int row) const;
    const Series* seriesAt(int row) const;

Q_SIGNALS:
    void countChanged();

private:
    int sectionSize(SearchResultType type) const;

    QList<Channel> channels_;
    QList<VodItem> vodItems_;
    QList<Series> series_;
};
