/*
 * Serves a season's tiers to the view as rows. Only the tiers are stored per row; the unlocked,
 * claimed and claiming roles are worked out from the progress and the claim set when they are
 * read.
 */
#include "features/season/presentation/tier_list_model.h"

TierListModel::TierListModel(QObject* parent) : QAbstractListModel(parent) {}

void TierListModel::setProgress(const Season& season, const SeasonProgress& progress) {
    // The same tiers mean the same rows, so the view keeps its delegates and scroll position; a
    // reset would rebuild them.
    if (season.tiers == tiers_) {
        progress_ = progress;
        // An empty list has no first or last index to name; three tiers give rows 0 to 2.
        if (!tiers_.isEmpty()) Q_EMIT dataChanged(index(0), index(int(tiers_.size()) - 1));
        return;
    }
    beginResetModel();
    tiers_ = season.tiers;
    progress_ = progress;
    endResetModel();
    Q_EMIT countChanged();
}

void TierListModel::setClaiming(const QSet<int>& tiers) {
    for (int i = 0; i < tiers_.size(); ++i) {
        const int tier = tiers_.at(i).tier;
        if (tiers.contains(tier) != claiming_.contains(tier)) Q_EMIT dataChanged(index(i), index(i), {ClaimingRole});
    }
    claiming_ = tiers;
}

// A flat list: a valid parent is itself a row, and rows have no children.
int TierListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(tiers_.size()); }

QVariant TierListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const SeasonTier& t = tiers_.at(index.row());
    switch (role) {
    case TierRole: return t.tier;
    case XpRequiredRole: return t.xpRequired;
    case RewardTypeRole: return t.rewardType;
    case RewardNameRole: return t.rewardName;
    // With currentTier 3, tiers 1 to 3 are unlocked and tier 4 is not.
    case UnlockedRole: return progress_.currentTier >= t.tier;
    case ClaimedRole: return progress_.claimedTiers.contains(t.tier);
    case ClaimingRole: return claiming_.contains(t.tier);
    default: return {};
    }
}

QHash<int, QByteArray> TierListModel::roleNames() const {
    return {{TierRole, "tier"},
            {XpRequiredRole, "xpRequired"},
            {RewardTypeRole, "rewardType"},
            {RewardNameRole, "rewardName"},
            {UnlockedRole, "unlocked"},
            {ClaimedRole, "claimed"},
            {ClaimingRole, "claiming"}};
}
