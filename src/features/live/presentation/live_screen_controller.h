#pragma once

#include "core/catalogue/category.h"
#include "features/live/presentation/live_state.h"
#include "shared/load_status.h"
#include "shared/wiring.h"

#include <QList>
#include <QObject>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

class ChannelListModel;
class LiveBloc;
struct PlayerArgs;

// The live screen's side of the kept live controller: the loaded channels as a list model, the chips'
// categories, the scan badge, the column count and the rule that asks for further pages; and the
// arguments of the pages it opens (player, multi-screen, organiser). Search mode and its text belong
// to this screen instance; the live controller and its state outlive it.
class LiveScreenController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // Initial, Loading, Success or Error.
    Q_PROPERTY(LoadStatus::Value status READ status NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    // What the last refresh failed on while the stored list stays shown ("" when it did not fail).
    Q_PROPERTY(QString refreshError READ refreshError NOTIFY stateChanged)
    Q_PROPERTY(ChannelListModel* channels READ channels CONSTANT)
    // One map per category ({id, name}), in the controller's order.
    Q_PROPERTY(QList<Category> categories READ categories NOTIFY listChanged FINAL)
    // The selected category's id, or null for all categories.
    Q_PROPERTY(QVariant selectedCategoryId READ selectedCategoryId NOTIFY listChanged)
    Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY stateChanged)
    // Nothing stored yet and the first refresh under way.
    Q_PROPERTY(bool isFirstLoad READ isFirstLoad NOTIFY stateChanged)
    // Its progress in words ("n channels stored" once rows are written, else the bytes received), and as
    // a fraction of the answer's length (-1: not known).
    Q_PROPERTY(QString firstLoadDetail READ firstLoadDetail NOTIFY stateChanged)
    Q_PROPERTY(double firstLoadFraction READ firstLoadFraction NOTIFY stateChanged)
    Q_PROPERTY(bool isScanning READ isScanning NOTIFY stateChanged)
    Q_PROPERTY(int scanProgress READ scanProgress NOTIFY stateChanged)
    Q_PROPERTY(int scanTotal READ scanTotal NOTIFY stateChanged)
    Q_PROPERTY(int healthyCount READ healthyCount NOTIFY stateChanged)
    // The scan button's badge: the percentage while scanning, else the count of online or slow
    // channels, or "" for no badge.
    Q_PROPERTY(QString scanBadge READ scanBadge NOTIFY stateChanged)
    Q_PROPERTY(bool sortByHealth READ sortByHealth NOTIFY stateChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY stateChanged)
    Q_PROPERTY(bool isSearching READ isSearching WRITE setSearching NOTIFY searchChanged)
    Q_PROPERTY(QString searchText READ searchText NOTIFY searchChanged)
    // Layout of the list, from the window width.
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY layoutChanged)
    Q_PROPERTY(int columns READ columns NOTIFY layoutChanged)
    Q_PROPERTY(double cellHeight READ cellHeight NOTIFY layoutChanged)
    Q_PROPERTY(bool showEndPlaceholder READ showEndPlaceholder NOTIFY layoutChanged)
    Q_PROPERTY(double contentHeight READ contentHeight NOTIFY layoutChanged)
    // Whether a live controller stands behind the screen (tiles show health and take favourites).
    Q_PROPERTY(bool hasController READ hasController NOTIFY stateChanged)
public:
    // Further pages load when the view's end is this close to the end of the content.
    static constexpr double kLoadMoreMargin = 200;
    static constexpr double kDividerHeight = 1;

    struct Dependencies {
        // The kept live controller; null: the screen shows its empty frame.
        std::shared_ptr<LiveBloc> bloc;
        // Whether tiles draw country flags.
        bool flagsEnabled = true;
    };

    explicit LiveScreenController(QObject* parent = nullptr);
    ~LiveScreenController() override;

    // Tests give the controller; a screen made by QML asks for the kept one when complete.
    void setDependencies(Dependencies dependencies);
    LiveBloc* bloc() const { return bloc_.get(); }

    LoadStatus::Value status() const;
    QString errorMessage() const;
    QString refreshError() const;
    ChannelListModel* channels() const { return model_; }
    QList<Category> categories() const;
    QVariant selectedCategoryId() const;
    bool isRefreshing() const { return fields().isRefreshing; }
    bool isFirstLoad() const { return fields().isFirstLoad; }
    QString firstLoadDetail() const;
    double firstLoadFraction() const;
    bool isScanning() const { return fields().isScanning; }
    int scanProgress() const { return fields().scanProgress; }
    int scanTotal() const { return fields().scanTotal; }
    int healthyCount() const;
    QString scanBadge() const;
    bool sortByHealth() const { return fields().sortByHealth; }
    bool hasMore() const;
    bool hasController() const { return bloc_ != nullptr; }

    bool isSearching() const { return searching_; }
    void setSearching(bool on);
    QString searchText() const { return searchText_; }

    double windowWidth() const { return width_; }
    void setWindowWidth(double width);
    int columns() const;
    double cellHeight() const;
    bool showEndPlaceholder() const;
    double contentHeight() const;

    static QString scanPercent(int progress, int total);

    Q_INVOKABLE void retry();
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void selectCategory(const QVariant& id);
    Q_INVOKABLE void search(const QString& text);
    // Leaves search mode: the text is cleared and the list comes back.
    Q_INVOKABLE void closeSearch();
    Q_INVOKABLE void startScan();
    Q_INVOKABLE void toggleHealthSort();
    // The view's height and scroll position, after each layout and scroll: asks for the next page when
    // the view reaches within 200 px of the content's end.
    Q_INVOKABLE void viewport(double viewHeight, double contentY);
    // The star: toggles at once, without a notice.
    Q_INVOKABLE void toggleFavorite(int row);
    // A long press or a held select key: toggles and tells what it did.
    Q_INVOKABLE void holdFavorite(int row);
    // The player's arguments for the channel of a row (undefined for no such row).
    Q_INVOKABLE QVariant playerArgs(int row) const;
    // The multi-screen's list for the first two channels, or undefined (with a notice) with fewer.
    Q_INVOKABLE QVariant multiScreenArgs();
    // The organiser's channels: the favourites of the list shown.
    Q_INVOKABLE QVariant favoriteChannels() const;

    PlayerArgs argsFor(const Channel& channel) const;
    QList<Channel> favorites() const;

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void stateChanged();
    void listChanged();
    void searchChanged();
    void layoutChanged();
    // A short notice for the snack bar; `kind` is "error", "success" or "info".
    void notice(const QString& text, const QString& kind, int durationMs);

private:
    const LiveSuccess& fields() const;
    void onState(const LiveState& state);
    void maybeLoadMore();

    std::shared_ptr<LiveBloc> bloc_;
    ChannelListModel* model_;
    bool started_ = false;
    bool searching_ = false;
    QString searchText_;
    double width_ = 1280;
    double viewHeight_ = 0;
    double contentY_ = 0;
    LiveState::Kind lastKind_ = LiveState::Kind::initial;
};

template <>
LiveScreenController::Dependencies wiredDependencies<LiveScreenController>();
