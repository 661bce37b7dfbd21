#pragma once

#include "features/favorites/presentation/favorites_grid_model.h"
#include "features/favorites/presentation/favorites_state.h"
#include "shared/load_status.h"
#include "shared/wiring.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class FavoritesBloc;

// The favourites screen's side of its controller: the state's kind, the selected tab and one grid model
// per tab. Choosing the ratings tab reads the ratings again.
class FavoritesScreenController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // Loading, Success or Error.
    Q_PROPERTY(LoadStatus::Value status READ status NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged FINAL)
    Q_PROPERTY(int selectedTab READ selectedTab NOTIFY stateChanged FINAL)
    Q_PROPERTY(FavoritesGridModel* channels READ channels CONSTANT FINAL)
    Q_PROPERTY(FavoritesGridModel* movies READ movies CONSTANT FINAL)
    Q_PROPERTY(FavoritesGridModel* series READ series CONSTANT FINAL)
    Q_PROPERTY(FavoritesGridModel* rated READ rated CONSTANT FINAL)
public:
    struct Dependencies {
        std::shared_ptr<FavoritesBloc> bloc;
    };

    explicit FavoritesScreenController(QObject* parent = nullptr);
    // Closes the controller with the screen.
    ~FavoritesScreenController() override;

    // Tests give their own; a screen made by QML takes a new controller when it completes.
    void setDependencies(Dependencies dependencies);

    LoadStatus::Value status() const;
    QString errorMessage() const;
    int selectedTab() const;
    FavoritesGridModel* channels() { return &channels_; }
    FavoritesGridModel* movies() { return &movies_; }
    FavoritesGridModel* series() { return &series_; }
    FavoritesGridModel* rated() { return &rated_; }

    // Also the error view's retry.
    Q_INVOKABLE void start();
    Q_INVOKABLE void chooseTab(int tab);
    // Player arguments of a channel cell.
    Q_INVOKABLE QVariant playerArgs(int row) const;
    // The detail page of a movie, series or rated cell of that tab.
    Q_INVOKABLE QString location(int tab, int row) const;

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void stateChanged();

private:
    void onState(const FavoritesState& state);

    std::shared_ptr<FavoritesBloc> bloc_;
    FavoritesGridModel channels_;
    FavoritesGridModel movies_;
    FavoritesGridModel series_;
    FavoritesGridModel rated_;
    std::optional<FavoritesSuccess> shown_;
};

template <>
FavoritesScreenController::Dependencies wiredDependencies<FavoritesScreenController>();
