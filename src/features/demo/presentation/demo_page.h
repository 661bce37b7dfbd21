#pragma once

#include "shared/models/gadget_list_model.h"
#include "shared/wiring.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

class DemoCatalog;

// What a poster card and the detail sheet show of one TMDB result.
struct DemoCard {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title CONSTANT FINAL)
    Q_PROPERTY(QString poster MEMBER poster CONSTANT FINAL)
    Q_PROPERTY(QString backdrop MEMBER backdrop CONSTANT FINAL)
    Q_PROPERTY(QString rating MEMBER rating CONSTANT FINAL)
    Q_PROPERTY(QString year MEMBER year CONSTANT FINAL)
    Q_PROPERTY(QString overview MEMBER overview CONSTANT FINAL)
public:
    QString title;
    QString poster;
    QString backdrop;
    QString rating;
    QString year;
    QString overview;
    bool operator==(const DemoCard&) const = default;
};

// One genre chip of the demo screen; the same TMDB genre ids serve films and TV shows.
struct DemoCategory {
    QString id;
    QString label;
    int genreId = 0;

    static const QList<DemoCategory>& all();
};

// The demo screen's state: TMDB lists of trending films, films of the selected genre and TV shows, in two
// tabs that share the selected genre. Every load carries a generation, so an answer that comes back after
// a newer chip tap or tab switch changes nothing. Nothing here plays: watching only asks for an account.
class DemoPage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(int tab READ tab NOTIFY changed)
    Q_PROPERTY(int genreIndex READ genreIndex NOTIFY changed)
    Q_PROPERTY(QVariantList genres READ genres CONSTANT)
    Q_PROPERTY(GadgetListModel* trending READ trending CONSTANT FINAL)
    Q_PROPERTY(GadgetListModel* films READ films CONSTANT FINAL)
    Q_PROPERTY(GadgetListModel* tvShows READ tvShows CONSTANT FINAL)
    Q_PROPERTY(bool snackShown READ snackShown NOTIFY changed)
public:
    static constexpr int kTrendingShown = 10;

    struct Dependencies {
        std::shared_ptr<DemoCatalog> catalog;
        QString imageHost;
    };

    explicit DemoPage(QObject* parent = nullptr);
    ~DemoPage() override;

    // Tests hand in a catalogue and image host of their own; the screen's page takes the application's when
    // it opens without a catalogue.
    void setDependencies(Dependencies dependencies);

    bool loading() const { return loading_; }
    int tab() const { return tab_; }
    int genreIndex() const { return genreIndex_; }
    QVariantList genres() const;
    GadgetListModel* trending() const { return trendingCards_; }
    GadgetListModel* films() const { return filmCards_; }
    GadgetListModel* tvShows() const { return tvShowCards_; }
    bool snackShown() const { return snackShown_; }

    DemoCard card(const QJsonObject& result, bool tv) const;

    Q_INVOKABLE void open();
    Q_INVOKABLE void selectGenre(int index);
    // The tab index once it has settled (films 0, TV shows 1).
    Q_INVOKABLE void setTab(int index);
    Q_INVOKABLE void watch();
    Q_INVOKABLE void dismissSnack();
    Q_INVOKABLE void connectAccount();
    Q_INVOKABLE void close();

Q_SIGNALS:
    void changed();
    void navigate(const QString& route);

private:
    friend class DemoPageTasks;
    QList<DemoCard> cards(const QList<QJsonObject>& results, bool tv) const;
    void fillCards();
    QString image(const QString& size, const QJsonValue& path) const;
    void loadGenre();

    std::shared_ptr<DemoCatalog> catalog_;
    QString imageHost_;
    bool loading_ = true;
    bool opened_ = false;
    bool closed_ = false;
    bool snackShown_ = false;
    int tab_ = 0;
    int genreIndex_ = 0;
    int generation_ = 0;
    QList<QJsonObject> trending_, films_, tvShows_;
    GadgetListModel* trendingCards_ = GadgetListModel::of<DemoCard>(this);
    GadgetListModel* filmCards_ = GadgetListModel::of<DemoCard>(this);
    GadgetListModel* tvShowCards_ = GadgetListModel::of<DemoCard>(this);
};

template <>
DemoPage::Dependencies wiredDependencies<DemoPage>();
