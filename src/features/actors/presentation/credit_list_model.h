#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A title a person appears in; `poster` and `year` are empty when TMDB has none.
struct PersonCredit {
    QString title;
    QString character;
    QString poster;
    bool isMovie = false;
    QString year;

    bool operator==(const PersonCredit&) const = default;
};

// The credits grid of the person page, replaced whole with each answer.
class CreditListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Held by ActorController")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
public:
    enum Role { TitleRole = Qt::UserRole + 1, CharacterRole, PosterRole, IsMovieRole, YearRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : count(); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(credits_.size()); }
    const QList<PersonCredit>& credits() const { return credits_; }
    void setCredits(QList<PersonCredit> credits);

Q_SIGNALS:
    void countChanged();

private:
    QList<PersonCredit> credits_;
};
