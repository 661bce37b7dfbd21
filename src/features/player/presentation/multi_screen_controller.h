#pragma once

#include "core/player/player_engine.h"
#include "core/state/player_args.h"
#include "features/player/presentation/multi_screen_cell.h"
#include "features/player/presentation/multi_screen_cell_model.h"
#include "shared/wiring.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

// The multi-screen view's state: two to four cells, each with a player of its own, one heard at a
// time, with expansion, exchange, the 2 / 4 toggle and a typed stream per cell. Made with the screen
// and ended with it (every cell's player is freed then). UI thread only.
class ParentalControl;
class PlaybackRecorder;
class MultiScreenController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // The route's list of PlayerArgs; read when the controller starts.
    Q_PROPERTY(QVariant entries READ entries WRITE setEntries NOTIFY entriesChanged FINAL)
    Q_PROPERTY(MultiScreenCellModel* cells READ cells CONSTANT FINAL)
    Q_PROPERTY(int gridMode READ gridMode NOTIFY changed FINAL)
    // How many cells the grid lays out: the grid mode within 2 and the number of cells.
    Q_PROPERTY(int shownCount READ shownCount NOTIFY changed FINAL)
    Q_PROPERTY(int focusedIndex READ focusedIndex NOTIFY changed FINAL)
    // -1: none.
    Q_PROPERTY(int expandedIndex READ expandedIndex NOTIFY changed FINAL)
    Q_PROPERTY(int swapSource READ swapSource NOTIFY changed FINAL)
    Q_PROPERTY(Status status READ status NOTIFY changed FINAL)
public:
    // Starting: the checks before any player exists.
    enum Status { Starting, Ready, Leaving };
    Q_ENUM(Status)

    using EngineFactory = std::function<std::unique_ptr<PlayerEngine>(const EngineConfig&)>;
    // The category of a stored channel, by its id.
    using CategoryLookup = std::function<QCoro::Task<std::optional<QString>>(QString)>;
    // The parental PIN pad: true when an entry was accepted.
    using PinPrompt = std::function<QCoro::Task<bool>()>;

    struct Parental {
        std::function<bool()> isLocked;
        std::function<QStringList()> lockedCategoryIds;
    };

    struct Dependencies {
        EngineFactory engines;
        MultiScreenCell::Resolver resolve;
        CategoryLookup categoryOf;
        Parental parental;
        // Empty: the app's PIN pad over the screen, checking the entry against `parentalControl`.
        PinPrompt askPin;
        std::shared_ptr<ParentalControl> parentalControl;
        // Where viewing is credited: the view counts once a cell shows its first frame.
        std::shared_ptr<PlaybackRecorder> recorder;
    };

    static constexpr int kMaxCells = 4;

    explicit MultiScreenController(QObject* parent = nullptr);
    ~MultiScreenController() override;

    // Tests give fakes; a controller made by QML asks for the app's services when it completes.
    void setDependencies(Dependencies dependencies);

    QVariant entries() const { return entries_; }
    void setEntries(const QVariant& entries);
    MultiScreenCellModel* cells() { return &model_; }
    const MultiScreenCellModel& cellModel() const { return model_; }
    int gridMode() const { return gridMode_; }
    int shownCount() const;
    int focusedIndex() const { return focused_; }
    int expandedIndex() const { return expanded_.value_or(-1); }
    int swapSource() const { return swapSource_.value_or(-1); }
    Status status() const { return status_; }

    // Runs the start on the entries given: fewer than two leave with the message, locked ones ask the
    // PIN first, then the cells are made and opened one after the other.
    QCoro::Task<> start(QList<PlayerArgs> entries);
    // True once the cells made at start have all been asked to open, one after the other.
    bool openingDone() const { return openingDone_; }

    Q_INVOKABLE void selectCell(int index);
    Q_INVOKABLE void startSwap(int index);
    Q_INVOKABLE void swapCells(int a, int b);
    Q_INVOKABLE void toggleExpand(int index);
    Q_INVOKABLE void toggleGridMode();
    // A select key on a cell: an exchange under way ends there, a cell already heard toggles its
    // expansion (the keyboard's double tap), any other cell is selected.
    Q_INVOKABLE void activateCell(int index);
    void replaceCellStream(int index, PlayerArgs entry);

    // The channel selector's entry for a typed name and address: none for an empty address (nothing
    // happens) or one outside the playable schemes (`error` gets the text to show).
    static std::optional<PlayerArgs> typedEntry(const QString& name, const QString& address, QString* error = nullptr);
    // What the sheet's apply button does for the cell at `index`: "" when the sheet may close (the
    // stream was replaced, or the address was empty and nothing happens), else the error to show.
    Q_INVOKABLE QVariantMap applyTypedStream(int index, const QString& name, const QString& address);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void entriesChanged();
    void changed();
    // The view goes back; `message` (possibly empty) is shown once it has.
    void leaveRequested(const QString& message);

private:
    void buildCells(const QList<PlayerArgs>& entries);
    MultiScreenCell* makeCell(const PlayerArgs& entry);
    QCoro::Task<> openAll();
    void openWithoutWaiting(MultiScreenCell* cell);
    void applyAudioFocus();
    QCoro::Task<bool> entriesAllowed(QList<PlayerArgs> entries);
    void leave(const QString& message);
    void disposeAll();
    void creditViewing();

    Dependencies deps_;
    bool hasDependencies_ = false;
    QVariant entries_;
    MultiScreenCellModel model_;
    int gridMode_ = 2;
    int focused_ = 0;
    std::optional<int> expanded_;
    std::optional<int> swapSource_;
    Status status_ = Starting;
    bool started_ = false;
    bool openingDone_ = false;
    bool credited_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

template <>
MultiScreenController::Dependencies wiredDependencies<MultiScreenController>();
