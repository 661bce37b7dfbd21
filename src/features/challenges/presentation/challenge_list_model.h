#pragma once

#include "core/gamification/challenge.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QtQml/qqmlregistration.h>

// The cards of one list of the challenges screen (the dailies or the weeklies). A new list of the same
// challenges updates the rows in place, so a focused card keeps the focus while its progress moves.
class ChallengeListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the challenges screen's controller")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
public:
    enum Role {
        ChallengeIdRole = Qt::UserRole + 1,
        LabelRole,
        FractionRole,     // 0 to 1; 0 without a target
        ProgressTextRole, // "45/30"
        RewardTypeRole,
        RewardTextRole, // "+50 XP", or "" without an amount
        CompletedRole,
        ClaimedRole,
        ClaimingRole, // a claim of it is being handled: its button waits
    };

    explicit ChallengeListModel(QObject* parent = nullptr);

    void setChallenges(const QList<Challenge>& challenges);
    void setClaiming(const QSet<qint64>& ids);
    int count() const { return int(rows_.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    struct Row {
        Challenge challenge;
        QString label;
    };
    QList<Row> rows_;
    QSet<qint64> claiming_;
};
