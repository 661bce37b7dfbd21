/*
 * Holds the episode rows of one season as a flat list model for QML. The rows arrive with their
 * texts already composed and enter only through setRows, which resets the whole model.
 */
#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One episode row of the selected season.
struct EpisodeRow {
    QString id;
    QString label;   // "3. Title"
    QString minutes; // "44min", empty when unknown
    QString coverUrl;

    bool operator==(const EpisodeRow&) const = default;
};

// The episodes of the season the page shows.
class EpisodeListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Held by SeriesDetailController")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
public:
    // Starts above Qt::UserRole to stay clear of Qt's own roles. A new role also needs its case in
    // data() and its name in roleNames().
    enum Role { EpisodeIdRole = Qt::UserRole + 1, LabelRole, MinutesRole, CoverUrlRole };

    using QAbstractListModel::QAbstractListModel;

    // A valid parent is a row, and rows of a flat list have no children.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : count(); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(rows_.size()); }
    const QList<EpisodeRow>& rows() const { return rows_; }
    void setRows(QList<EpisodeRow> rows);

Q_SIGNALS:
    void countChanged();

private:
    QList<EpisodeRow> rows_;
};
