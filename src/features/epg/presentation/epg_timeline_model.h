#pragma once

#include "features/epg/domain/epg_program.h"
#include "shared/wiring.h"

#include <QList>
#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

class Clock;
class ClockTimer;
class EpgRepository;

// What the guide strip over the player shows: the programme playing now (else the first one listed)
// with its progress, and the next one. It asks for two programmes when first shown and every 300 s
// after; an error keeps the last list, an empty answer empties the strip. A new channel id is asked for
// at the next refresh.
class EpgTimelineModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString channelId READ channelId WRITE setChannelId NOTIFY channelIdChanged FINAL)
    Q_PROPERTY(bool hasProgramme READ hasProgramme NOTIFY changed FINAL)
    Q_PROPERTY(QString currentTitle READ currentTitle NOTIFY changed FINAL)
    // "jusqu'à 20:45"
    Q_PROPERTY(QString currentEndText READ currentEndText NOTIFY changed FINAL)
    // Read from the clock whenever the strip draws it.
    Q_PROPERTY(double progress READ progress NOTIFY changed FINAL)
    Q_PROPERTY(bool hasNext READ hasNext NOTIFY changed FINAL)
    // "21:00  ", the two spaces before the title
    Q_PROPERTY(QString nextStartText READ nextStartText NOTIFY changed FINAL)
    Q_PROPERTY(QString nextTitle READ nextTitle NOTIFY changed FINAL)
public:
    static constexpr std::chrono::seconds kRefreshInterval{300};
    static constexpr int kLimit = 2;

    explicit EpgTimelineModel(QObject* parent = nullptr);
    ~EpgTimelineModel() override;

    struct Dependencies {
        // Null: the strip stays empty.
        std::shared_ptr<EpgRepository> repository;
        std::shared_ptr<Clock> clock;
    };

    // Tests give these; a strip made by QML asks for them when it is first shown.
    void setDependencies(Dependencies dependencies);
    // The first load and the refresh timer (QML-made strips start when complete).
    void start();

    QString channelId() const { return channelId_; }
    void setChannelId(const QString& id);

    const QList<EpgProgram>& programmes() const { return programmes_; }
    std::optional<EpgProgram> current() const;
    std::optional<EpgProgram> next() const;

    bool hasProgramme() const { return !programmes_.isEmpty(); }
    QString currentTitle() const;
    QString currentEndText() const;
    double progress() const;
    bool hasNext() const { return next().has_value(); }
    QString nextStartText() const;
    QString nextTitle() const;

    // The player calls this when it redraws its controls, so the bar and the current programme follow
    // the clock.
    Q_INVOKABLE void redraw() { Q_EMIT changed(); }

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void channelIdChanged();
    // The programmes or the clock moved: every text and the bar are read again.
    void changed();

private:
    QCoro::Task<> load();

    std::shared_ptr<EpgRepository> repository_;
    std::shared_ptr<Clock> clock_;
    std::unique_ptr<ClockTimer> timer_;
    QString channelId_;
    QList<EpgProgram> programmes_;
    bool hasDependencies_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

template <>
EpgTimelineModel::Dependencies wiredDependencies<EpgTimelineModel>();
