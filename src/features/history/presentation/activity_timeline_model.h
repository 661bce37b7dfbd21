#pragma once

#include "features/history/presentation/history_format.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

class S;

// The activity log's timeline as one list: each day group's header row followed by its entry rows, every
// text made here. The row that closes a group is marked last (it draws no rail line under its dot).
class ActivityTimelineModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the activity log's controller")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
public:
    enum Role {
        KindRole = Qt::UserRole + 1, // "header" or "entry"
        LabelRole,                   // header: the group's label; entry: the name
        TotalRole,                   // header: the group's watched time
        TypeRole,
        TypeColorRole, // empty: the muted text colour
        BadgeRole,
        ImageRole,
        SquareRole, // a channel's logo is square, covers are posters
        WatchedAtRole,
        DurationRole, // empty when no watched seconds
        ProgressRole, // 0 when no progress line
        ProgressTextRole,
        LastRole,
    };

    struct Row {
        QString kind;
        QString label;
        QString total;
        QString type;
        QString typeColor;
        QString badge;
        QString imageUrl;
        bool square = false;
        QString watchedAt;
        QString duration;
        double progress = 0.0;
        QString progressText;
        bool last = false;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(rows_.size()); }
    const QList<Row>& rows() const { return rows_; }

    void setGroups(const QList<ActivityLogFormat::DateGroup>& groups, const QDateTime& now, const S& s);

Q_SIGNALS:
    void countChanged();

private:
    QList<Row> rows_;
};
