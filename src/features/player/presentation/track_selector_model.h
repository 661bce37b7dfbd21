#pragma once

#include "shared/wiring.h"
#include "track_list_model.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>

class PlayerManager;

// The track selector sheet's lists, read from the player once, when `refresh` is called (at opening).
// Without a player given, the shared one is used when it exists.
class TrackSelectorModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* player READ player WRITE setPlayer NOTIFY playerChanged FINAL)
    Q_PROPERTY(TrackListModel* audioTracks READ audioTracks CONSTANT FINAL)
    // Starts with the "none" row, selected while subtitles are off.
    Q_PROPERTY(TrackListModel* subtitleTracks READ subtitleTracks CONSTANT FINAL)
    Q_PROPERTY(bool subtitlesOff READ subtitlesOff NOTIFY changed FINAL)
    Q_PROPERTY(bool hasAlternativeAudio READ hasAlternativeAudio NOTIFY changed FINAL)
public:
    struct Dependencies {
        // The shared player when it exists, read at each use; null without one.
        std::function<PlayerManager*()> sharedPlayer;
    };

    using QObject::QObject;

    // Tests hand in their own; one made by QML asks for them when it first needs a player.
    void setDependencies(Dependencies dependencies);

    QObject* player() const;
    void setPlayer(QObject* player);
    TrackListModel* audioTracks() { return &audio_; }
    TrackListModel* subtitleTracks() { return &subtitles_; }
    bool subtitlesOff() const { return subtitlesOff_; }
    bool hasAlternativeAudio() const { return hasAlternativeAudio_; }

    Q_INVOKABLE void refresh();
    Q_INVOKABLE void chooseAudio(const QString& id);
    Q_INVOKABLE void chooseSubtitle(const QString& id);

Q_SIGNALS:
    void playerChanged();
    void changed();

private:
    PlayerManager* target();

    Dependencies dependencies_;
    bool hasDependencies_ = false;
    QPointer<PlayerManager> player_;
    TrackListModel audio_;
    TrackListModel subtitles_;
    bool subtitlesOff_ = false;
    bool hasAlternativeAudio_ = false;
};

template <>
TrackSelectorModel::Dependencies wiredDependencies<TrackSelectorModel>();
