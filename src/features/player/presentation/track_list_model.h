#pragma once

#include "core/player/track_selection.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The audio or subtitle tracks of the track selector sheet. The subtitle list starts with a "none" row
// (id "no", the player's own word for no subtitles) whose label the sheet supplies.
class TrackListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Held by TrackSelectorModel")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
public:
    enum Role { TrackIdRole = Qt::UserRole + 1, LabelRole, SelectedRole, NoneRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : count(); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(tracks_.size()) + (none_ ? 1 : 0); }
    // A new reading of the player. `noneSelected`, when given, adds the "none" row first.
    void setTracks(QList<TrackEntry> tracks, std::optional<bool> noneSelected = std::nullopt);

Q_SIGNALS:
    void countChanged();

private:
    QList<TrackEntry> tracks_;
    std::optional<bool> none_;
};
