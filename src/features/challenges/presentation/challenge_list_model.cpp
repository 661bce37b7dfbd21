/*
 * Turns challenges into card rows: the label is resolved once, when a list arrives, and the other
 * roles are derived in data() from the stored challenge. setChallenges() compares ids to choose
 * between updating the rows in place and resetting the model. The ids being claimed live in a set
 * apart from the rows, so a new list does not lose them.
 */
#include "features/challenges/presentation/challenge_list_model.h"

#include "core/gamification/challenge_label.h"
#include "features/challenges/domain/challenge_progress.h"
#include "l10n/s.h"

#include <algorithm>

ChallengeListModel::ChallengeListModel(QObject* parent) : QAbstractListModel(parent) {}

void ChallengeListModel::setChallenges(const QList<Challenge>& challenges) {
    const auto texts = S::of();
    QList<Row> rows;
    rows.reserve(challenges.size());
    for (const auto& c : challenges) rows.append(Row{c, challengeLabel(*texts, c.challengeKey)});

    // The size test has to come first, because std::equal with three iterators reads as many
    // elements of rows_ as rows has. Order counts too: ids 4, 7 against 7, 4 are not the same
    // cards and cause a reset.
    const bool sameCards = rows.size() == rows_.size() &&
                           std::equal(rows.cbegin(), rows.cend(), rows_.cbegin(),
                                      [](const Row& a, const Row& b) { return a.challenge.id == b.challenge.id; });
    if (sameCards) {
        rows_ = std::move(rows);
        // No roles are named, so views read all of them again. An empty list has no first or last
        // index to report, and countChanged is not needed since the size is equal.
        if (!rows_.isEmpty()) Q_EMIT dataChanged(index(0), index(int(rows_.size()) - 1));
        return;
    }
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
    Q_EMIT countChanged();
}

void ChallengeListModel::setClaiming(const QSet<qint64>& ids) {
    for (int i = 0; i < rows_.size(); ++i) {
        const qint64 id = rows_.at(i).challenge.id;
        if (ids.contains(id) != claiming_.contains(id)) Q_EMIT dataChanged(index(i), index(i), {ClaimingRole});
    }
    claiming_ = ids;
}

// The list is flat: a valid parent is one of its own rows, which has no children.
int ChallengeListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QVariant ChallengeListModel::data(const QModelIndex& index, int role) const {
    // Rejects an index of another model or one past the last row, so at() below stays within
    // range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const Row& row = rows_.at(index.row());
    const Challenge& c = row.challenge;
    switch (role) {
    case ChallengeIdRole: return c.id;
    case LabelRole: return row.label;
    // The fraction is clamped but the text is not: 45 of 30 fills the bar at 1.0 and still reads
    // "45/30".
    case FractionRole: return challengeFraction(c);
    case ProgressTextRole: return QStringLiteral("%1/%2").arg(c.currentValue).arg(c.targetValue);
    case RewardTypeRole: return c.rewardType;
    case RewardTextRole: return c.rewardAmount > 0 ? QStringLiteral("+%1 XP").arg(c.rewardAmount) : QString();
    case CompletedRole: return c.isCompleted;
    case ClaimedRole: return c.isClaimed;
    case ClaimingRole: return claiming_.contains(c.id);
    default: return {};
    }
}

QHash<int, QByteArray> ChallengeListModel::roleNames() const {
    return {{ChallengeIdRole, "challengeId"},   {LabelRole, "label"},           {FractionRole, "fraction"},
            {ProgressTextRole, "progressText"}, {RewardTypeRole, "rewardType"}, {RewardTextRole, "rewardText"},
            {CompletedRole, "completed"},       {ClaimedRole, "claimed"},       {ClaimingRole, "claiming"}};
}
