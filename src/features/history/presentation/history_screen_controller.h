#pragma once

#include "core/database/query_stream.h"
#include "features/history/presentation/history_list_model.h"
#include "shared/wiring.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

class ParentalControl;
class Clock;
class HistoryRepository;
class PreferencesStore;

// The watch history screen's side: three tabs (channels, movies, series), each following its database
// list while it is the open tab, without the locked categories while parental control is locked; the
// row taps' destinations, and the clearing of every watch mark.
class HistoryScreenController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(HistoryListModel* channels READ channels CONSTANT FINAL)
    Q_PROPERTY(HistoryListModel* movies READ movies CONSTANT FINAL)
    Q_PROPERTY(HistoryListModel* series READ series CONSTANT FINAL)
    // 0 channels, 1 movies, 2 series.
    Q_PROPERTY(int currentTab READ currentTab WRITE setCurrentTab NOTIFY currentTabChanged FINAL)
    Q_PROPERTY(bool clearing READ clearing NOTIFY clearingChanged FINAL)
public:
    static constexpr int kChannelLimit = 50;

    struct Dependencies {
        std::shared_ptr<HistoryRepository> history;
        std::shared_ptr<PreferencesStore> preferences;
        // The system clock when empty.
        std::shared_ptr<Clock> clock;
        std::shared_ptr<ParentalControl> parental; // none: nothing locked
    };

    explicit HistoryScreenController(QObject* parent = nullptr);
    ~HistoryScreenController() override;

    // Tests give their own; a screen made by QML asks for its own when it completes.
    void setDependencies(Dependencies dependencies);

    HistoryListModel* channels() { return &models_[0]; }
    HistoryListModel* movies() { return &models_[1]; }
    HistoryListModel* series() { return &models_[2]; }
    int currentTab() const { return currentTab_; }
    void setCurrentTab(int tab);
    bool clearing() const { return clearing_; }

    // The player's arguments of a channel or movie row (undefined for anything else).
    Q_INVOKABLE QVariant playerArgs(int tab, int row) const;
    // The detail page of a series row (empty for anything else).
    Q_INVOKABLE QString seriesLocation(int row) const;
    // Clears the channels' and series' last-watched times and the movies' positions; a failure comes
    // back through clearFailed.
    Q_INVOKABLE void clearHistory();

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void currentTabChanged();
    void clearingChanged();
    void clearFailed(const QString& message);

private:
    friend class HistoryScreenTasks;
    // Follows the open tab's list again (a new stream, with the excluded categories of now); in demo mode the
    // channels and movies come from the demo history, whose catalogue has no rows in the database.
    void listen();
    void follow(bool demo);
    QSet<QString> excluded() const;

    std::shared_ptr<HistoryRepository> history_;
    std::shared_ptr<PreferencesStore> preferences_;
    std::shared_ptr<ParentalControl> parental_;
    std::shared_ptr<Clock> clock_;
    int listenGeneration_ = 0;
    HistoryListModel models_[3];
    Subscription subscription_;
    int currentTab_ = 0;
    bool started_ = false;
    bool clearing_ = false;
};

template <>
HistoryScreenController::Dependencies wiredDependencies<HistoryScreenController>();
