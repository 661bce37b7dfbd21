/*
 * Turns the saved profiles into rows of id, name and provider type and serves them to views by
 * role. setProfiles swaps the whole list in one reset; the icons are not stored but worked out
 * from the type at each read.
 */
#include "features/auth/presentation/login_profile_model.h"

#include "features/auth/domain/profile.h"

void LoginProfileModel::setProfiles(const QList<Profile>& profiles) {
    QList<Row> rows;
    rows.reserve(profiles.size());
    for (const auto& p : profiles) rows.append(Row{p.id, p.name, p.providerType});
    // Rows compare by value and in order, so a reload that changes nothing shown causes no reset
    // and the view keeps its delegates.
    if (rows == rows_) return;
    // Taken before rows_ is replaced. Three profiles replaced by three others reset the model but
    // send no countChanged.
    const bool countChanges = rows.size() != rows_.size();
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
    if (countChanges) emit countChanged();
}

int LoginProfileModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant LoginProfileModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size()) return {};
    const Row& row = rows_.at(index.row());
    switch (role) {
    case ProfileIdRole: return row.id;
    case NameRole:
    case Qt::DisplayRole: return row.name;
    case KindRole: return row.type.name();
    case CardIconRole: return cardIcon(row.type);
    case MenuIconRole: return menuIcon(row.type);
    default: return {};
    }
}

QHash<int, QByteArray> LoginProfileModel::roleNames() const {
    return {{ProfileIdRole, "profileId"},
            {NameRole, "name"},
            {KindRole, "kind"},
            {CardIconRole, "cardIcon"},
            {MenuIconRole, "menuIcon"}};
}

QString LoginProfileModel::cardIcon(ProviderType type) {
    switch (type) {
    case ProviderType::xtream: return QStringLiteral("cast");
    case ProviderType::m3u: return QStringLiteral("playlist_play");
    default: return QStringLiteral("tv");
    }
}

QString LoginProfileModel::menuIcon(ProviderType type) {
    return type == ProviderType::xtream ? QStringLiteral("cast") : QStringLiteral("playlist_play");
}
