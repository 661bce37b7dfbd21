#pragma once

#include "core/gamification/season.h"
#include "core/gamification/season_progress.h"

#include <QAbstractListModel>
#include <QSet>
#include <QtQml/qqmlregistration.h>

// The tier cards of the season screen, in the season's order, each reached, claimed or locked by the
// progress. A new progress of the same season updates the rows in place.
class TierListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the season screen's controller")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
public:
    enum Role {
        TierRole = Qt::UserRole + 1,
        XpRequiredRole,
        RewardTypeRole,
        RewardNameRole,
        UnlockedRole, // the progress's tier is at least this one
        ClaimedRole,
        ClaimingRole, // a claim of it is being handled: its button waits
    };

    explicit TierListModel(QObject* parent = nullptr);

    void setProgress(const Season& season, const SeasonProgress& progress);
    void setClaiming(const QSet<int>& tiers);
    int count() const { return int(tiers_.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QList<SeasonTier> tiers_;
    SeasonProgress progress_;
    QSet<int> claiming_;
};
