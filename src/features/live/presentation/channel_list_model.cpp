/*
 * Shows a flat list of channels to Qt views, each row joined with a stream health looked up by
 * channel id and a flag worked out from the name. A new list is compared with the held one, so
 * that rows that kept their place are updated without a reset. Health is held apart from the
 * channels and outlives a change of list.
 */
#include "features/live/presentation/channel_list_model.h"

#include "core/utils/country_detector.h"

namespace {

QString statusName(StreamHealthStatus status) {
    switch (status) {
    case StreamHealthStatus::unknown: return QStringLiteral("unknown");
    case StreamHealthStatus::checking: return QStringLiteral("checking");
    case StreamHealthStatus::online: return QStringLiteral("online");
    case StreamHealthStatus::slow: return QStringLiteral("slow");
    case StreamHealthStatus::offline: return QStringLiteral("offline");
    }
    // Reached only by a value outside the enumerators.
    return QStringLiteral("unknown");
}

// Both lists must hold at least `n` channels. Only ids count, so a renamed channel is still the
// same row.
bool sameIdentities(const QList<Channel>& a, const QList<Channel>& b, qsizetype n) {
    for (qsizetype i = 0; i < n; ++i)
        if (a[i].id != b[i].id) return false;
    return true;
}

} // namespace

ChannelListModel::ChannelListModel(QObject* parent) : QAbstractListModel(parent) {}

int ChannelListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QHash<int, QByteArray> ChannelListModel::roleNames() const {
    return {{IdRole, "channelId"},        {NameRole, "name"},     {LogoRole, "logoUrl"}, {CategoryIdRole, "categoryId"},
            {FavoriteRole, "isFavorite"}, {HealthRole, "health"}, {FlagRole, "flag"}};
}

QVariant ChannelListModel::data(const QModelIndex& index, int role) const {
    // Must come before the list is indexed: a row out of range gets an empty value.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const Channel& c = channels_[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case NameRole: return c.name;
    case IdRole: return c.id;
    case LogoRole: return c.logoUrl.value_or(QString());
    case CategoryIdRole: return c.categoryId;
    case FavoriteRole: return c.isFavorite;
    case HealthRole: return statusName(health_.value(c.id, StreamHealthStatus::unknown));
    // Detected at each read, not stored; empty when flags are off or no country is found.
    case FlagRole: return flags_ ? CountryDetector::detectFlag(c.name).value_or(QString()) : QString();
    default: return {};
    }
}

void ChannelListModel::setChannels(const QList<Channel>& channels) {
    const qsizetype old = channels_.size();
    // Held A, B and given A, B, C, this inserts row 2 alone; given B, A or just A, it falls
    // through to the reset.
    if (channels.size() >= old && sameIdentities(channels_, channels, old)) {
        // The same rows, perhaps with a further page after them: each changed row, then one insert.
        for (qsizetype i = 0; i < old; ++i) {
            if (channels_[i] == channels[i]) continue;
            channels_[i] = channels[i];
            Q_EMIT dataChanged(index(int(i)), index(int(i)));
        }
        if (channels.size() > old) {
            // The last row is inclusive: going from 50 to 100 channels inserts rows 50 to 99.
            beginInsertRows({}, int(old), int(channels.size() - 1));
            channels_ += channels.mid(old);
            endInsertRows();
            Q_EMIT countChanged();
        }
        return;
    }
    beginResetModel();
    channels_ = channels;
    endResetModel();
    if (channels_.size() != old) Q_EMIT countChanged();
}

void ChannelListModel::setHealth(const QHash<QString, StreamHealthStatus>& health) {
    // The old map is kept to signal only rows whose status differs; a missing entry equals
    // unknown.
    const auto previous = std::exchange(health_, health);
    for (int i = 0; i < channels_.size(); ++i) {
        const QString& id = channels_[i].id;
        if (previous.value(id, StreamHealthStatus::unknown) != health_.value(id, StreamHealthStatus::unknown))
            Q_EMIT dataChanged(index(i), index(i), {HealthRole});
    }
}

void ChannelListModel::setFlagsEnabled(bool enabled) {
    if (flags_ == enabled) return;
    flags_ = enabled;
    if (!channels_.isEmpty()) Q_EMIT dataChanged(index(0), index(int(channels_.size() - 1)), {FlagRole});
}

bool ChannelListModel::moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                                const QModelIndex& destinationParent, int destinationChild) {
    if (sourceParent.isValid() || destinationParent.isValid() || count != 1) return false;
    // A destination equal to the size is valid: it means after the last row.
    if (sourceRow < 0 || sourceRow >= channels_.size() || destinationChild < 0 || destinationChild > channels_.size())
        return false;
    // Both destinations leave the row where it is, and beginMoveRows refuses them.
    if (destinationChild == sourceRow || destinationChild == sourceRow + 1) return false;
    if (!beginMoveRows({}, sourceRow, sourceRow, {}, destinationChild)) return false;
    const Channel moved = channels_.takeAt(sourceRow);
    // The destination was counted before the removal, so it shifts by one when moving down: in A B
    // C D E, row 1 to 4 inserts B at 3, giving A C D B E.
    channels_.insert(destinationChild > sourceRow ? destinationChild - 1 : destinationChild, moved);
    endMoveRows();
    return true;
}
