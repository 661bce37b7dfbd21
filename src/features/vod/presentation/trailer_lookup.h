#pragma once

#include "core/state/player_args.h"
#include "shared/wiring.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class TrailerFinder;
class UrlOpener;

// What TrailerButton shows: whether the movie named `query` has a trailer, and playing it. A new query
// starts a new lookup and an answer for an earlier query is dropped. The trailer plays in the app's
// player when the engine can resolve YouTube pages; otherwise the system opens the watch page, and when
// it has nothing to open it with, `failed` says so and what would play it. Without a trailer host there
// is no page to open: the button is not offered. Nothing is ever downloaded.
class TrailerLookup : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged FINAL)
    Q_PROPERTY(bool checking READ checking NOTIFY changed FINAL)
    Q_PROPERTY(QString trailerKey READ trailerKey NOTIFY changed FINAL)
    Q_PROPERTY(bool available READ available NOTIFY changed FINAL)
    Q_PROPERTY(bool opening READ opening NOTIFY changed FINAL)
public:
    struct Dependencies {
        std::shared_ptr<TrailerFinder> finder;
        std::shared_ptr<UrlOpener> opener;
        QString youtubeHost;
        // True when the player can play a YouTube watch page.
        std::function<bool()> playsYoutube;
        // Pushes "/player" with the arguments.
        std::function<void(const PlayerArgs&)> openPlayer;
    };

    explicit TrailerLookup(QObject* parent = nullptr);
    ~TrailerLookup() override;

    // Tests hand in their own; one made by QML asks for its own when complete.
    void setDependencies(Dependencies dependencies);

    QString query() const { return query_; }
    void setQuery(const QString& query);
    bool checking() const { return checking_; }
    QString trailerKey() const { return key_; }
    bool available() const { return !checking_ && !key_.isEmpty() && !watchAddress().isEmpty(); }
    bool opening() const { return opening_; }

    // The watch page of the found trailer; empty without one.
    QUrl watchAddress() const;
    Q_INVOKABLE void play();

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void queryChanged();
    void changed();
    // The trailer could neither play nor be handed to a browser: the message for the user.
    void failed(const QString& message);

private:
    friend class TrailerLookupTasks;
    void start();

    Dependencies services_;
    QString query_;
    bool checking_ = true;
    QString key_;
    bool opening_ = false;
    bool complete_ = false;
    int generation_ = 0;
};

template <>
TrailerLookup::Dependencies wiredDependencies<TrailerLookup>();
