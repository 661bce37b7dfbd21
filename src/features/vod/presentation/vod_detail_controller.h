#pragma once

#include "core/catalogue/vod_item.h"
#include "core/state/player_args.h"
#include "core/tmdb/tmdb_content_info.h"
#include "features/catalogue/presentation/cast_list_model.h"
#include "shared/load_status.h"
#include "shared/wiring.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class VodDetailBloc;
class VodDetailState;

// What the movie page shows of the movie; a figure the provider did not give is empty.
struct VodDetailItem {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT FINAL)
    Q_PROPERTY(QString name MEMBER name CONSTANT FINAL)
    Q_PROPERTY(QString coverUrl MEMBER coverUrl CONSTANT FINAL)
    Q_PROPERTY(QString year MEMBER year CONSTANT FINAL)
    Q_PROPERTY(QString duration MEMBER duration CONSTANT FINAL)
    Q_PROPERTY(QString rating MEMBER rating CONSTANT FINAL)
    Q_PROPERTY(QString genre MEMBER genre CONSTANT FINAL)
    Q_PROPERTY(QString plot MEMBER plot CONSTANT FINAL)
    Q_PROPERTY(QString director MEMBER director CONSTANT FINAL)
    Q_PROPERTY(QString cast MEMBER cast CONSTANT FINAL)
public:
    QString id;
    QString name;
    QString coverUrl;
    QString year;
    QString duration;
    QString rating;
    QString genre;
    QString plot;
    QString director;
    QString cast;
    bool operator==(const VodDetailItem&) const = default;
};

// What the movie page shows: its loading state, the movie, its TMDB score and cast, and the play rule.
// The TMDB answer is dropped when the page has gone or shows another movie.
class VodDetailController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString vodId READ vodId WRITE setVodId NOTIFY vodIdChanged FINAL)
    Q_PROPERTY(LoadStatus::Value status READ status NOTIFY changed FINAL)
    Q_PROPERTY(QString message READ message NOTIFY changed FINAL)
    Q_PROPERTY(VodDetailItem item READ item NOTIFY changed FINAL)
    Q_PROPERTY(QString tmdbScore READ tmdbScore NOTIFY tmdbChanged FINAL)
    Q_PROPERTY(QString tmdbVotes READ tmdbVotes NOTIFY tmdbChanged FINAL)
    Q_PROPERTY(CastListModel* cast READ cast CONSTANT FINAL)
    Q_PROPERTY(bool showsTmdbCredit READ showsTmdbCredit NOTIFY tmdbChanged FINAL)
public:
    struct Dependencies {
        std::shared_ptr<VodDetailBloc> bloc;
        std::function<QCoro::Task<std::optional<TmdbContentInfo>>(QString)> movieInfo;
        // Pushes a location with its extra value.
        std::function<void(const QString&, const QVariant&)> push;
        // The resume point stored now for a movie id; none leaves the one the page loaded.
        std::function<QCoro::Task<std::optional<qint64>>(QString)> storedPosition;
    };

    explicit VodDetailController(QObject* parent = nullptr);
    ~VodDetailController() override;

    // Tests hand in their own; one made by QML asks for its own when complete.
    void setDependencies(Dependencies dependencies);

    QString vodId() const { return vodId_; }
    void setVodId(const QString& id);
    LoadStatus::Value status() const;
    QString message() const;
    VodDetailItem item() const;
    QString tmdbScore() const;
    QString tmdbVotes() const;
    bool showsTmdbCredit() const;
    CastListModel* cast() { return &cast_; }
    const std::optional<VodItem>& movie() const { return movie_; }

    Q_INVOKABLE void retry();
    // Plays at once, or emits askRestart() and waits for resume() or restart(). The resume point is read
    // afresh first: the player may have moved it since the page loaded.
    Q_INVOKABLE void play();
    Q_INVOKABLE void resume();
    Q_INVOKABLE void restart();
    Q_INVOKABLE void openActor(qint64 id, const QString& name);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void vodIdChanged();
    void changed();
    void tmdbChanged();
    void askRestart();

private:
    friend class VodDetailTasks;
    void start();
    void onState(const VodDetailState& state);
    void openPlayer(std::optional<int> startPosition);
    void decidePlay();

    Dependencies services_;
    QString vodId_;
    std::optional<VodItem> movie_;
    std::optional<TmdbContentInfo> tmdb_;
    CastListModel cast_;
    bool complete_ = false;
    bool connected_ = false;
    int generation_ = 0;
};

template <>
VodDetailController::Dependencies wiredDependencies<VodDetailController>();
