#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The season numbers of the series page's tabs, in numeric order.
class SeasonListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Held by SeriesDetailController")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
public:
    enum Role { SeasonRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : count(); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(seasons_.size()); }
    const QList<qint64>& seasons() const { return seasons_; }
    // False when the numbers are the ones shown: the tabs, and the one the user picked, stay.
    bool setSeasons(QList<qint64> seasons);

Q_SIGNALS:
    void countChanged();

private:
    QList<qint64> seasons_;
};
