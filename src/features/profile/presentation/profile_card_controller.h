#pragma once

#include "shared/wiring.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlParserStatus>
#include <QColor>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class AchievementTracker;
class FavoriteCountRepository;
class PreferencesStore;
class ProfileManager;
class StatsTracker;
class ViewerIdentity;

// The profile card screen's state: the figures gathered once when it opens, the profile's avatar and
// frame, and the capture of the card into a picture in the private share folder.
class ProfileCardController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool loading READ loading NOTIFY changed FINAL)
    Q_PROPERTY(bool capturing READ capturing NOTIFY capturingChanged FINAL)
    Q_PROPERTY(qint64 totalMinutes MEMBER totalMinutes_ NOTIFY changed FINAL)
    Q_PROPERTY(QString hoursText READ hoursText NOTIFY changed FINAL)
    Q_PROPERTY(int levelNumber MEMBER levelNumber_ NOTIFY changed FINAL)
    Q_PROPERTY(QString title MEMBER title_ NOTIFY changed FINAL)
    Q_PROPERTY(int totalScore MEMBER totalScore_ NOTIFY changed FINAL)
    Q_PROPERTY(int unlockedCount MEMBER unlockedCount_ NOTIFY changed FINAL)
    Q_PROPERTY(int favoriteSeriesCount MEMBER favoriteSeriesCount_ NOTIFY changed FINAL)
    Q_PROPERTY(int favoriteChannelsCount MEMBER favoriteChannelsCount_ NOTIFY changed FINAL)
    Q_PROPERTY(int contentCount MEMBER contentCount_ NOTIFY changed FINAL)
    Q_PROPERTY(int streakCount MEMBER streakCount_ NOTIFY changed FINAL)
    // Empty when absent.
    Q_PROPERTY(QString memberSinceText READ memberSinceText NOTIFY changed FINAL)
    Q_PROPERTY(QString webHost READ webHost CONSTANT FINAL)
    Q_PROPERTY(QString displayName MEMBER displayName_ NOTIFY profileChanged FINAL)
    Q_PROPERTY(QString avatarEmoji MEMBER avatarEmoji_ NOTIFY profileChanged FINAL)
    Q_PROPERTY(QList<QColor> avatarColors MEMBER avatarColors_ NOTIFY profileChanged FINAL)
    Q_PROPERTY(QList<QColor> frameColors MEMBER frameColors_ NOTIFY profileChanged FINAL)
    // The opacity of the frame's glow (glow x 0.5); 0 casts none.
    Q_PROPERTY(double frameGlowAlpha MEMBER frameGlowAlpha_ NOTIFY profileChanged FINAL)
public:
    static constexpr qreal kCaptureRatio = 3;
    static constexpr qreal kCardWidth = 364;

    struct Dependencies {
        std::shared_ptr<AchievementTracker> tracker;
        std::shared_ptr<StatsTracker> stats;
        std::shared_ptr<PreferencesStore> preferences;
        std::shared_ptr<FavoriteCountRepository> favorites;
        std::shared_ptr<ProfileManager> profiles;
        // The name and avatar shown for the one watching; made from `profiles` alone when absent.
        std::shared_ptr<ViewerIdentity> identity;
    };

    explicit ProfileCardController(QObject* parent = nullptr);
    ~ProfileCardController() override;

    // Tests call this before the QML component completes; otherwise the application's services are used.
    void setDependencies(Dependencies dependencies);

    bool loading() const { return loading_; }
    bool capturing() const { return capturing_; }
    QString hoursText() const { return hoursText(totalMinutes_); }
    QString memberSinceText() const { return memberSince_.value_or(QString()); }
    QString webHost() const;

    // Draws the card (as tall as the screen shows it) at ratio 3 into a new file of the private share
    // folder; `saved` gives its path, `captureFailed` the error's text. Nothing while loading or capturing.
    Q_INVOKABLE void captureAndShare(double cardHeight);
    Q_INVOKABLE void readProfile();

    // Whole hours followed by "h".
    static QString hoursText(qint64 minutes);
    // A stored first-use time, parsed as ISO 8601 and written as month and year ("yMMMM") in the locale;
    // nothing when it does not parse.
    static std::optional<QString> memberSince(const QString& stored, const QString& locale);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void changed();
    void capturingChanged();
    void profileChanged();
    void saved(const QString& path);
    void captureFailed(const QString& message);

private:
    QCoro::Task<> loadData();
    void capture(double cardHeight);

    std::shared_ptr<AchievementTracker> tracker_;
    std::shared_ptr<StatsTracker> stats_;
    std::shared_ptr<PreferencesStore> preferences_;
    std::shared_ptr<FavoriteCountRepository> favorites_;
    std::shared_ptr<ProfileManager> profiles_;
    std::shared_ptr<ViewerIdentity> identity_;
    bool wired_ = false;

    bool loading_ = true;
    bool capturing_ = false;
    qint64 totalMinutes_ = 0;
    int levelNumber_ = 1;
    QString title_ = QStringLiteral("Novice");
    int totalScore_ = 0;
    int unlockedCount_ = 0;
    int favoriteSeriesCount_ = 0;
    int favoriteChannelsCount_ = 0;
    int contentCount_ = 0;
    int streakCount_ = 0;
    std::optional<QString> memberSince_;
    QString displayName_;
    QString avatarEmoji_;
    QList<QColor> avatarColors_;
    QList<QColor> frameColors_;
    double frameGlowAlpha_ = 0;
};

template <>
ProfileCardController::Dependencies wiredDependencies<ProfileCardController>();
