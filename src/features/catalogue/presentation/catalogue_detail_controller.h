#pragma once

#include "core/tmdb/tmdb_content_info.h"
#include "features/catalogue/presentation/cast_list_model.h"
#include "shared/load_status.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

// What a title's page (a movie or a series) shows alike: its loading state, its TMDB score and cast, and the
// opening of an actor's page. The TMDB answer is dropped when the page has gone or shows another title.
class CatalogueDetailController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(LoadStatus::Value status READ status NOTIFY changed FINAL)
    Q_PROPERTY(QString message READ message NOTIFY changed FINAL)
    Q_PROPERTY(QString tmdbScore READ tmdbScore NOTIFY tmdbChanged FINAL)
    Q_PROPERTY(QString tmdbVotes READ tmdbVotes NOTIFY tmdbChanged FINAL)
    Q_PROPERTY(CastListModel* cast READ cast CONSTANT FINAL)
    Q_PROPERTY(bool showsTmdbCredit READ showsTmdbCredit NOTIFY tmdbChanged FINAL)
public:
    // The TMDB information of a title by its name.
    using InfoLookup = std::function<QCoro::Task<std::optional<TmdbContentInfo>>(QString)>;
    // Pushes a location with its extra value.
    using Push = std::function<void(const QString&, const QVariant&)>;

    explicit CatalogueDetailController(QObject* parent = nullptr);
    ~CatalogueDetailController() override;

    virtual LoadStatus::Value status() const = 0;
    virtual QString message() const = 0;
    QString tmdbScore() const;
    QString tmdbVotes() const;
    bool showsTmdbCredit() const;
    CastListModel* cast() { return &cast_; }

    Q_INVOKABLE void retry();
    Q_INVOKABLE void openActor(qint64 id, const QString& name);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void changed();
    void tmdbChanged();

protected:
    // Asks the controller for the shown title again.
    virtual void start() = 0;
    // A controller made by QML asks the app for its services.
    virtual void wire() = 0;
    virtual void push(const QString& location, const QVariant& extra) = 0;
    // Another title on the page: the last TMDB answer and its cast go, and `lookUp` (when given) is asked
    // for the one of `title`.
    void lookUpTmdb(const InfoLookup& lookUp, const QString& title);
    // Counts the titles shown: an answer started for an older one is dropped.
    int generation() const { return generation_; }

    bool complete_ = false;

private:
    friend class CatalogueDetailTasks;

    std::optional<TmdbContentInfo> tmdb_;
    CastListModel cast_;
    int generation_ = 0;
};
