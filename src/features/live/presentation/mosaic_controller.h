#pragma once

#include "core/catalogue/channel.h"
#include "shared/load_status.h"
#include "shared/wiring.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class ChannelListModel;
class LiveBloc;
class LiveState;
class PlaybackState;
struct PlayerArgs;

// The mosaic's side of a live controller of its own (made and started with the page, ended with it):
// the first page's channels narrowed by the name filter, their health, the grid's column count, and
// the playback a tile starts.
class MosaicController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(LoadStatus::Value status READ status NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(ChannelListModel* channels READ channels CONSTANT)
    Q_PROPERTY(QString filterText READ filterText WRITE setFilterText NOTIFY filterTextChanged)
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY layoutChanged)
    Q_PROPERTY(int columns READ columns NOTIFY layoutChanged)
public:
    struct Dependencies {
        // A live controller of the page's own, ended with it; null: the page stays empty.
        std::shared_ptr<LiveBloc> bloc;
        // Records an achievement event (the mode's opening); may be empty.
        std::function<void(const QString&)> reportEvent;
        // Where a tapped tile starts playing; null: a tap only gives the player's arguments.
        std::shared_ptr<PlaybackState> playback;
        // Whether tiles draw country flags.
        bool flagsEnabled = true;
    };

    explicit MosaicController(QObject* parent = nullptr);
    ~MosaicController() override;

    // Counts the opening and starts the controller. Tests give theirs; a page made by QML asks when complete.
    void setDependencies(Dependencies dependencies);
    LiveBloc* bloc() const { return bloc_.get(); }

    static QList<Channel> filtered(const QList<Channel>& channels, const QString& text);

    LoadStatus::Value status() const;
    QString errorMessage() const;
    ChannelListModel* channels() const { return model_; }
    QString filterText() const { return filter_; }
    void setFilterText(const QString& text);
    double windowWidth() const { return width_; }
    void setWindowWidth(double width);
    int columns() const;

    Q_INVOKABLE void retry();
    // Starts the channel of a row playing and gives the player's arguments (undefined for no such row).
    Q_INVOKABLE QVariant open(int row);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void stateChanged();
    void filterTextChanged();
    void layoutChanged();

private:
    void onState(const LiveState& state);
    void apply();

    std::shared_ptr<LiveBloc> bloc_;
    ChannelListModel* model_;
    std::shared_ptr<PlaybackState> playback_;
    QString filter_;
    double width_ = 1280;
    bool started_ = false;
};

template <>
MosaicController::Dependencies wiredDependencies<MosaicController>();
