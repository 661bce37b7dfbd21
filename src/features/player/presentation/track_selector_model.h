#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class PlayerManager;

// The track selector sheet's lists, read from the player once, when `refresh` is called (at opening).
// Without a player given, the shared one is used when it exists.
class TrackSelectorModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* player READ player WRITE setPlayer NOTIFY playerChanged FINAL)
    Q_PROPERTY(QVariantList audioTracks READ audioTracks NOTIFY changed FINAL)
    Q_PROPERTY(QVariantList subtitleTracks READ subtitleTracks NOTIFY changed FINAL)
    Q_PROPERTY(bool subtitlesOff READ subtitlesOff NOTIFY changed FINAL)
    Q_PROPERTY(bool hasAlternativeAudio READ hasAlternativeAudio NOTIFY changed FINAL)
public:
    using QObject::QObject;

    QObject* player() const;
    void setPlayer(QObject* player);
    // Entries are maps of "id", "label" and "selected".
    QVariantList audioTracks() const { return audio_; }
    QVariantList subtitleTracks() const { return subtitles_; }
    bool subtitlesOff() const { return subtitlesOff_; }
    bool hasAlternativeAudio() const { return hasAlternativeAudio_; }

    Q_INVOKABLE void refresh();
    Q_INVOKABLE void chooseAudio(const QString& id);
    Q_INVOKABLE void chooseSubtitle(const QString& id);

Q_SIGNALS:
    void playerChanged();
    void changed();

private:
    PlayerManager* target() const;

    QPointer<PlayerManager> player_;
    QVariantList audio_;
    QVariantList subtitles_;
    bool subtitlesOff_ = false;
    bool hasAlternativeAudio_ = false;
};
