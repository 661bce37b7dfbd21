#pragma once

#include "core/catalogue/channel.h"
#include "core/catalogue/series.h"
#include "core/catalogue/vod_item.h"
#include "core/recommendations/recommendation_section.h"

#include <QAbstractListModel>
#include <QList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

// What the home lists share: a count for QML, and rows replaced as a whole (a new query result), only when
// they differ.
class HomeListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
public:
    using QAbstractListModel::QAbstractListModel;
    int count() const { return rowCount(); }

Q_SIGNALS:
    void countChanged();

protected:
    template <class T>
    void replaceRows(QList<T>& current, const QList<T>& next) {
        if (current == next) return;
        const bool countChanges = current.size() != next.size();
        beginResetModel();
        current = next;
        endResetModel();
        if (countChanges) Q_EMIT countChanged();
    }
    template <class T>
    const T* rowOf(const QList<T>& rows, const QModelIndex& index) const {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return nullptr;
        return &rows.at(index.row());
    }
};

// The movie cards of a home strip or of the featured grid. A new list replaces the rows only when it differs.
class HomeVodListModel : public HomeListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the home screen's controller")
public:
    enum Role {
        ItemIdRole = Qt::UserRole + 1,
        NameRole,
        CoverUrlRole,   // "" without a cover
        ProgressRole,   // 0 to 1, or -1: no bar
        RatingTextRole, // "8.0", or "" without a rating
    };

    explicit HomeVodListModel(bool showProgress = false, QObject* parent = nullptr);

    void setItems(const QList<VodItem>& items);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The "/player" value of that card's movie (undefined for a row out of range).
    Q_INVOKABLE QVariant playerArgs(int row) const;

    // The bar of a movie: its saved position over a known duration of 1 s or more, within 0 … 1; none
    // without such a duration or at 0.
    static std::optional<double> progress(const VodItem& item);
    // The position a card opens at: the saved one from 61 s, else none (from the start).
    static std::optional<int> startPosition(const VodItem& item);

private:
    bool showProgress_;
    QList<VodItem> items_;
};

// The logo boxes of the recent channels.
class HomeChannelListModel : public HomeListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the home screen's controller")
public:
    enum Role { ItemIdRole = Qt::UserRole + 1, NameRole, LogoUrlRole };

    using HomeListModel::HomeListModel;

    void setItems(const QList<Channel>& items);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE QVariant playerArgs(int row) const;

private:
    QList<Channel> items_;
};

// The series cards of a recommendation row.
class HomeSeriesListModel : public HomeListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the home screen's controller")
public:
    enum Role { ItemIdRole = Qt::UserRole + 1, NameRole, CoverUrlRole, RatingTextRole };

    using HomeListModel::HomeListModel;

    void setItems(const QList<Series>& items);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<Series> items_;
};

// The recommendation rows that hold something, in order: a heading (emoji, a space, the title) and the
// row's movies and series as models of their own.
class HomeSectionListModel : public HomeListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the home screen's controller")
public:
    enum Role { HeadingRole = Qt::UserRole + 1, MoviesRole, SeriesRole };

    using HomeListModel::HomeListModel;
    ~HomeSectionListModel() override;

    void setSections(const QList<RecommendationSection>& sections);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    struct Row {
        RecommendationSection section;
        std::unique_ptr<HomeVodListModel> movies;
        std::unique_ptr<HomeSeriesListModel> series;
    };
    QList<RecommendationSection> sections_;
    std::vector<Row> rows_;
};

// A rating as the badges write it: one decimal ("8.0").
QString homeRatingText(const std::optional<double>& rating);
