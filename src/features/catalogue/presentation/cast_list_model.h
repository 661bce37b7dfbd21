#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A cast member on a title's page; `picture` is empty when TMDB has none.
struct CastMember {
    qint64 id = 0;
    QString name;
    QString character;
    QString picture;

    bool operator==(const CastMember&) const = default;
};

// The cast strip of the movie and series pages, replaced whole with each TMDB answer.
class CastListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Held by the detail page's controller")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
public:
    enum Role { PersonIdRole = Qt::UserRole + 1, NameRole, CharacterRole, PictureRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : count(); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(members_.size()); }
    const QList<CastMember>& members() const { return members_; }
    void setMembers(QList<CastMember> members);

Q_SIGNALS:
    void countChanged();

private:
    QList<CastMember> members_;
};
