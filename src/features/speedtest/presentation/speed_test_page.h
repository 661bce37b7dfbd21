#pragma once

#include "core/services/speed_test_result.h"
#include "shared/models/gadget_list_model.h"
#include "shared/wiring.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class AchievementTracker;
class Clock;
class PreferencesStore;
class S;
class SpeedTestService;

// What the screen shows of one measured run; the ratings are SpeedTestPage::Rating values.
struct SpeedTestFigures {
    Q_GADGET
    QML_VALUE_TYPE(speedTestFigures)
    // How long ago the run was, for a run of the history.
    Q_PROPERTY(QString age MEMBER age CONSTANT FINAL)
    Q_PROPERTY(int ping MEMBER ping CONSTANT FINAL)
    // Mbps, one decimal.
    Q_PROPERTY(QString download MEMBER download CONSTANT FINAL)
    Q_PROPERTY(int jitter MEMBER jitter CONSTANT FINAL)
    Q_PROPERTY(int pingRating MEMBER pingRating CONSTANT FINAL)
    Q_PROPERTY(int jitterRating MEMBER jitterRating CONSTANT FINAL)
public:
    QString age;
    int ping = 0;
    QString download;
    int jitter = 0;
    int pingRating = 0;
    int jitterRating = 0;
    bool operator==(const SpeedTestFigures&) const = default;
};

// The speed-test screen's state and its rules: it starts and cancels runs of the shared service, keeps
// the last five results in the preferences and tells the screen where the needle goes. The service
// outlives the screen; a reopened screen shows a run still under way and cannot start a second one.
class SpeedTestPage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int phase READ phase NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(bool running READ running NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString infoText READ infoText NOTIFY changed)
    Q_PROPERTY(QString serverAddress READ serverAddress NOTIFY changed)
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(bool available READ available NOTIFY changed)
    // The last run's figures while `hasResult`.
    Q_PROPERTY(SpeedTestFigures result READ result NOTIFY changed FINAL)
    // The kept runs, newest first.
    Q_PROPERTY(GadgetListModel* history READ history CONSTANT FINAL)
public:
    // How a ping or jitter figure reads; the screen picks the colour.
    enum class Rating { unmeasured, good, middle, bad };

    struct Dependencies {
        std::shared_ptr<SpeedTestService> service;
        std::shared_ptr<PreferencesStore> preferences;
        // The active provider profile's address, none without an active profile.
        std::function<QCoro::Task<std::optional<QString>>()> activeAddress;
        std::shared_ptr<Clock> clock;
        std::shared_ptr<AchievementTracker> achievements;
    };

    static constexpr const char* kHistoryKey = "speedtest_history";
    static constexpr int kHistorySize = 5;

    explicit SpeedTestPage(QObject* parent = nullptr);
    ~SpeedTestPage() override;

    // Tests hand in their own; the screen's page takes the application's when it opens.
    void setDependencies(Dependencies dependencies);

    int phase() const;
    double progress() const;
    bool running() const;
    QString errorText() const { return errorText_; }
    QString infoText() const { return infoText_; }
    QString serverAddress() const { return serverAddress_; }
    // A finished run that measured every figure.
    bool hasResult() const;
    // The last run finished without measuring one of its figures (the server did not answer).
    bool failed() const;
    // The installation has a speed-test endpoint; without one the screen says the test is unavailable and
    // starts nothing, since every run would fail the same way.
    bool available() const;
    SpeedTestFigures result() const;
    GadgetListModel* history() const { return historyRows_; }
    const QList<SpeedTestResult>& historyResults() const { return history_; }

    // Opening: listens to the service, reads the history and the server address.
    Q_INVOKABLE void open();
    Q_INVOKABLE void start();
    Q_INVOKABLE void cancel();
    // Closing: stops listening; whatever a run still delivers changes nothing here.
    Q_INVOKABLE void close();

    Q_INVOKABLE static double gaugeScale(double value);
    static Rating pingRating(int ms);
    static Rating jitterRating(int ms);
    static QString ageText(const QDateTime& timestamp, const QDateTime& now, const S& texts);
    // The stored results that read back, newest first.
    static QList<SpeedTestResult> readHistory(const PreferencesStore& preferences);
    static void saveResult(PreferencesStore& preferences, const SpeedTestResult& result);
    // Whether a finished run measured all three figures; one that did not is a failed run, shown and
    // kept as no result.
    static bool measured(const SpeedTestResult& result);
    // The address a run measures: one trailing "/" dropped.
    static QString testAddress(QString profileAddress);

Q_SIGNALS:
    void changed();
    // The needle moves from where it is to `value`; `fromZero` puts it at 0 first.
    void needleTo(double value, bool fromZero);

private:
    friend class SpeedTestPageTasks;
    void onServiceChanged();
    void reloadHistory();
    void fillHistoryRows();

    std::shared_ptr<Dependencies> services_;
    bool opened_ = false;
    bool closed_ = false;
    bool isRunning_ = false;
    std::optional<qint64> lastNeedleMs_; // when the needle last moved during this download
    bool needleStopped_ = false;         // cancelled: the rest of the run leaves the needle at 0
    bool starting_ = false;              // the profile is being read for a start
    QString errorText_;
    QString infoText_;
    QString serverAddress_;
    QList<SpeedTestResult> history_;
    GadgetListModel* historyRows_ = GadgetListModel::of<SpeedTestFigures>(this);
};

template <>
SpeedTestPage::Dependencies wiredDependencies<SpeedTestPage>();
