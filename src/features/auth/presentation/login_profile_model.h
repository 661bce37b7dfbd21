#pragma once

#include "core/providers/provider_type.h"

#include <QAbstractListModel>
#include <QList>

struct Profile;

// The saved profiles of the sign-in strip, newest first. It keeps what the cards show and never a
// password.
class LoginProfileModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { ProfileIdRole = Qt::UserRole + 1, NameRole, KindRole, CardIconRole, MenuIconRole };

    using QAbstractListModel::QAbstractListModel;

    void setProfiles(const QList<Profile>& profiles);
    int count() const { return static_cast<int>(rows_.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The card's icon: a cast icon for Xtream Codes, a playlist for M3U, a television otherwise.
    static QString cardIcon(ProviderType type);
    // The menu header's icon: a cast icon for Xtream Codes, a playlist for every other kind.
    static QString menuIcon(ProviderType type);

Q_SIGNALS:
    void countChanged();

private:
    struct Row {
        qint64 id;
        QString name;
        ProviderType type;
        bool operator==(const Row&) const = default;
    };
    QList<Row> rows_;
};
