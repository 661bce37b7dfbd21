#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The avatars of one category, or the level frames, as the profile screen's pickers draw them.
class ProfileChoiceModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the profile page")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        EmojiRole,
        ColorsRole,
        GlowRole,
        LockedRole,
        RequiredLevelRole,
        SelectedRole
    };

    struct Choice {
        QString id;
        QString name;
        QString emoji; // avatars only
        QVariantList colors;
        double glow = 0.0; // frames only
        int requiredLevel = 0;
        bool locked = false;
        bool selected = false;
        bool operator==(const Choice&) const = default;
    };

    using QAbstractListModel::QAbstractListModel;

    int count() const { return int(rows_.size()); }
    const Choice& at(int row) const { return rows_.at(row); }
    // Rows of another category reset the model; the same rows with other locks or selection change in place.
    void setChoices(QList<Choice> rows);

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : count(); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QList<Choice> rows_;
};
