#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>
#include <vector>

// The one value that opens playback: "/player" takes one as its extra value, "/multi-screen" a list of
// them (a QVariantList of PlayerArgs values). Catalogue channels and movies carry their stored address,
// with "{cred}" in place of the credentials; the player resolves it just before opening. Screens read
// the fields as properties; absent optional fields read as undefined.
struct PlayerArgs {
    Q_GADGET
    Q_PROPERTY(QString streamUrl MEMBER streamUrl CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(bool isLive MEMBER isLive CONSTANT)
    Q_PROPERTY(QVariant channelId READ channelIdValue CONSTANT)
    Q_PROPERTY(QString logoUrl MEMBER logoUrl CONSTANT)
    Q_PROPERTY(QString posterUrl MEMBER posterUrl CONSTANT)
    Q_PROPERTY(QString heroTag MEMBER heroTag CONSTANT)
    Q_PROPERTY(QVariant vodId READ vodIdValue CONSTANT)
    Q_PROPERTY(QVariant episodeId READ episodeIdValue CONSTANT)
    Q_PROPERTY(QVariant startPosition READ startPositionValue CONSTANT)
    Q_PROPERTY(QString categoryId MEMBER categoryId CONSTANT)
    Q_PROPERTY(QString categoryName MEMBER categoryName CONSTANT)
    Q_PROPERTY(QVariantList episodes READ episodesValue CONSTANT)
    Q_PROPERTY(QVariant episodeIndex READ episodeIndexValue CONSTANT)
    Q_PROPERTY(QString contentId READ contentId CONSTANT)

public:
    QString streamUrl;
    QString title;
    bool isLive = false;
    std::optional<QString> channelId; // the catalogue's text id ("101", or a kind's own such as "f1")
    QString logoUrl;
    QString posterUrl;
    QString heroTag;
    std::optional<QString> vodId;
    std::optional<QString> episodeId;
    std::optional<int> startPosition; // seconds
    QString categoryId;
    QString categoryName;
    std::vector<PlayerArgs> episodes; // the season being played, in order; empty when none
    std::optional<int> episodeIndex;
    // Reached by moving on from the episode before (the next-up card, autoplay, "next"): its first frame
    // is one more episode of a binge.
    bool movedOn = false;

    bool operator==(const PlayerArgs&) const = default;

    // The id a viewing session is recorded under: the channel, else the movie, else "episode:" and the
    // episode, else the address in its stored form (never with credentials).
    QString contentId() const;

    QVariant toVariant() const { return QVariant::fromValue(*this); }
    // The value a route carries, or none when it holds something else.
    static std::optional<PlayerArgs> fromVariant(const QVariant& value);
    static QVariant listToVariant(const QList<PlayerArgs>& list);
    // Every element must be a PlayerArgs.
    static std::optional<QList<PlayerArgs>> listFromVariant(const QVariant& value);

private:
    QVariant channelIdValue() const { return channelId ? QVariant(*channelId) : QVariant(); }
    QVariant vodIdValue() const { return vodId ? QVariant(*vodId) : QVariant(); }
    QVariant episodeIdValue() const { return episodeId ? QVariant(*episodeId) : QVariant(); }
    QVariant startPositionValue() const { return startPosition ? QVariant(*startPosition) : QVariant(); }
    QVariant episodeIndexValue() const { return episodeIndex ? QVariant(*episodeIndex) : QVariant(); }
    QVariantList episodesValue() const;
};

Q_DECLARE_METATYPE(PlayerArgs)
