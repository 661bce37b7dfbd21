#pragma once

#include "core/catalogue/category.h"
#include "core/theme/grid_size_preference.h"
#include "features/catalogue/presentation/poster_list_model.h"
#include "shared/load_status.h"

#include <QList>
#include <QObject>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class PreferencesStore;

// The screen side of a catalogue list controller (movies or series): the state's kind, the sorted posters
// as a list model (with a last cell while more pages exist), the chips' categories, and the view settings
// that live with the screen: search mode, sort mode, grid size. It asks for the next page when the grid
// comes within 300 px of its end. The controller behind it is made per visit and closed with the screen.
class CatalogueScreenController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    // Initial, Loading, Success or Error.
    Q_PROPERTY(LoadStatus::Value status READ status NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged FINAL)
    // What the last refresh failed on while the stored list stays shown ("" when it did not fail).
    Q_PROPERTY(QString refreshError READ refreshError NOTIFY stateChanged FINAL)
    Q_PROPERTY(PosterListModel* posters READ posters CONSTANT FINAL)
    // The page behind the posters' last cell is being read (the cell shimmers only then).
    Q_PROPERTY(bool isLoadingMore READ isLoadingMore NOTIFY pagingChanged FINAL)
    // One map per category ({id, name}), in the controller's order.
    Q_PROPERTY(QList<Category> categories READ categories NOTIFY stateChanged FINAL)
    // The selected category's id, or null for all categories.
    Q_PROPERTY(QVariant selectedCategoryId READ selectedCategoryId NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY stateChanged FINAL)
    // Nothing to show yet and the first refresh under way.
    Q_PROPERTY(bool isFirstLoad READ isFirstLoad NOTIFY stateChanged FINAL)
    // Its progress in words ("n movies stored" once rows are written, else the bytes received), and as a
    // fraction of the answer's length (-1: not known).
    Q_PROPERTY(QString firstLoadDetail READ firstLoadDetail NOTIFY stateChanged FINAL)
    Q_PROPERTY(double firstLoadFraction READ firstLoadFraction NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool hasController READ hasController NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool isSearching READ isSearching WRITE setSearching NOTIFY searchChanged FINAL)
    Q_PROPERTY(QString searchText READ searchText NOTIFY searchChanged FINAL)
    Q_PROPERTY(int sortMode READ sortMode WRITE setSortMode NOTIFY sortChanged FINAL)
    // The menu labels of the sort modes, in their order.
    Q_PROPERTY(QStringList sortLabels READ sortLabels NOTIFY sortChanged FINAL)
    // "micro", "tiny", "compact", "normal" or "large", with the button's icon and tooltip.
    Q_PROPERTY(QString gridSize READ gridSize NOTIFY layoutChanged FINAL)
    Q_PROPERTY(QString gridIcon READ gridIcon NOTIFY layoutChanged FINAL)
    Q_PROPERTY(QString gridTooltip READ gridTooltip NOTIFY layoutChanged FINAL)
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY layoutChanged FINAL)
    Q_PROPERTY(int columns READ columns NOTIFY layoutChanged FINAL)
    Q_PROPERTY(double spacing READ spacing NOTIFY layoutChanged FINAL)
    Q_PROPERTY(double padding READ padding NOTIFY layoutChanged FINAL)
public:
    // The next page is read when the grid's end is this close.
    static constexpr double kLoadMoreMargin = 300;

    explicit CatalogueScreenController(QObject* parent = nullptr);
    ~CatalogueScreenController() override;

    virtual LoadStatus::Value status() const = 0;
    virtual QString errorMessage() const = 0;
    virtual QString refreshError() const = 0;
    PosterListModel* posters() { return &posters_; }
    bool isLoadingMore() const { return loadingMore_; }
    QList<Category> categories() const { return categories_; }
    QVariant selectedCategoryId() const { return selected_; }
    bool isRefreshing() const { return refreshing_; }
    bool isFirstLoad() const { return firstLoad_.on; }
    QString firstLoadDetail() const;
    double firstLoadFraction() const;
    virtual bool hasController() const = 0;

    bool isSearching() const { return searching_; }
    void setSearching(bool on);
    QString searchText() const { return searchText_; }
    int sortMode() const { return sortMode_; }
    void setSortMode(int mode);
    virtual QStringList sortLabels() const = 0;

    GridSizePreference gridSizeValue() const { return gridSize_; }
    QString gridSize() const;
    QString gridIcon() const;
    QString gridTooltip() const;
    double windowWidth() const { return width_; }
    void setWindowWidth(double width);
    int columns() const;
    double spacing() const;
    double padding() const;

    Q_INVOKABLE virtual void retry() = 0;
    Q_INVOKABLE virtual void refresh() = 0;
    Q_INVOKABLE void selectCategory(const QVariant& id);
    Q_INVOKABLE void search(const QString& text);
    // Leaves search mode: the text is cleared and the unfiltered catalogue comes back.
    Q_INVOKABLE void closeSearch();
    // Moves to the next grid size (after large comes micro) and stores it.
    Q_INVOKABLE void cycleGridSize();
    // The grid's height, content height and scroll position, after each layout and scroll.
    Q_INVOKABLE void viewport(double viewHeight, double contentHeight, double contentY);
    // The heart, a long press or a held select key: toggles and tells what it did.
    Q_INVOKABLE void toggleFavorite(const QString& id);
    // The detail page of a poster.
    Q_INVOKABLE virtual QString detailRoute(const QString& id) const = 0;

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void stateChanged();
    void searchChanged();
    void sortChanged();
    void layoutChanged();
    void pagingChanged();
    // A short notice for the snack bar.
    void notice(const QString& text, int durationMs);

protected:
    // What the screen sends to its controller.
    virtual void sendCategory(std::optional<QString> id) = 0;
    virtual void sendSearch(const QString& text) = 0;
    virtual void sendLoadMore() = 0;
    virtual void sendFavorite(const QString& id) = 0;
    virtual bool readyForMore() const = 0;
    virtual bool loadingMore() const = 0;
    // A screen made by QML that was given nothing: asks for its dependencies and starts the controller they
    // bring (nothing to start without one).
    virtual void wire() = 0;
    // Sorts the shown items again under the current mode.
    virtual void resort() = 0;
    // "n movies stored" (or series) in the user's language.
    virtual QString storedText(int count) const = 0;

    // The parts of a new state that the screen binds to, besides the posters.
    void applyFields(QList<Category> categories, QVariant selected, bool refreshing);
    struct FirstLoad {
        bool on = false;
        qint64 received = 0;
        qint64 total = -1;
        qint64 stored = -1;
    };
    void applyFirstLoad(FirstLoad load) { firstLoad_ = load; }
    void showPosters(const QList<PosterEntry>& entries, bool placeholder);
    // The store of the grid size, read from it at once; the screen counts as given its dependencies.
    void usePreferences(std::shared_ptr<PreferencesStore> preferences);

private:
    void maybeLoadMore();

    PosterListModel posters_;
    bool loadingMore_ = false;
    QList<Category> categories_;
    QVariant selected_ = QVariant::fromValue(nullptr);
    bool refreshing_ = false;
    FirstLoad firstLoad_;
    bool searching_ = false;
    QString searchText_;
    int sortMode_ = 0;
    GridSizePreference gridSize_ = GridSizePreference::compact;
    bool given_ = false;
    std::shared_ptr<PreferencesStore> preferences_;
    double width_ = 1280;
    double viewHeight_ = 0;
    double contentHeight_ = 0;
    double contentY_ = 0;
};
