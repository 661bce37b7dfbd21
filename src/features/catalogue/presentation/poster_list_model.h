#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>

#include <optional>

// One poster of a catalogue grid: what a movie or series card draws.
struct PosterEntry {
    QString id;
    QString name;
    QString coverUrl; // empty: no cover
    std::optional<double> rating;
    bool isFavorite = false;

    bool operator==(const PosterEntry&) const = default;
};

// The posters a catalogue grid shows, as rows, and optionally one more row at the end that stands for the
// page being read. Changes are as small as the lists allow, so the grid keeps its cells and scroll
// position: a further page is one insert, a changed flag one change of one row; anything else is a reset.
class PosterListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
    Q_PROPERTY(int posterCount READ posterCount NOTIFY countChanged FINAL)
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        CoverRole,
        RatingRole, // the rating, or 0 when there is none (the card then shows no badge)
        FavoriteRole,
        PlaceholderRole, // true for the row of the page being read
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Every row, the placeholder included.
    int count() const { return int(entries_.size()) + (placeholder_ ? 1 : 0); }
    int posterCount() const { return int(entries_.size()); }
    const QList<PosterEntry>& entries() const { return entries_; }
    const PosterEntry* at(int row) const { return row >= 0 && row < entries_.size() ? &entries_[row] : nullptr; }
    const PosterEntry* find(const QString& id) const;

    void setEntries(const QList<PosterEntry>& entries, bool placeholder);

Q_SIGNALS:
    void countChanged();

private:
    QList<PosterEntry> entries_;
    bool placeholder_ = false;
};
