#pragma once

#include "core/gamification/achievement_progress.h"

#include <QAbstractListModel>
#include <QColor>
#include <QDateTime>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The achievement cards of one tab of the achievements screen, in the order given. Secret entries
// (hidden and not unlocked) give "???" and the secret text instead of their title and description.
class AchievementListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the achievements screen")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
public:
    enum Role {
        AchievementRole = Qt::UserRole + 1,
        AchievementIdRole,
        ShownTitleRole,
        ShownDescriptionRole,
        UnlockedRole,
        SecretRole,
        ProgressRole,
        PercentRole,
        CurrentValueRole,
        TargetRole,
        DateTextRole,
        ColorRole,
        IconColorsRole,
        CategoryLabelRole,
        CategoryIconRole,
    };

    struct Row {
        AchievementProgress progress;
        QString dateText; // empty without a recorded unlock time
    };

    explicit AchievementListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    void reset(QList<Row> rows);
    const QList<Row>& rows() const { return rows_; }
    int count() const { return int(rows_.size()); }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : count(); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The colours of an unlocked badge: the entry's gradient, else its colour and that colour at 70 %.
    static QList<QColor> iconColors(const Achievement& achievement);

Q_SIGNALS:
    void countChanged();

private:
    QList<Row> rows_;
};
