#pragma once

#include "core/profile/user_profile.h"
#include "features/profile/presentation/profile_choice_model.h"
#include "features/profile/presentation/profile_figures.h"
#include "shared/wiring.h"

#include <QObject>
#include <QStringList>
#include <QColor>
#include <QList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

class AchievementTracker;
class ProfileManager;
class ViewerIdentity;

// The profile screen's state: the user profile as shown for the one watching (a chosen viewer's own name and
// avatar; changed in place by the screen's own edits, which are stored without waiting), the level data loaded once per opening, and the avatar and
// level-frame pickers with their locks. Figures arriving after the screen has gone are dropped.
class ProfilePage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString displayName READ displayName NOTIFY profileChanged FINAL)
    Q_PROPERTY(QString avatarEmoji READ avatarEmoji NOTIFY profileChanged FINAL)
    Q_PROPERTY(QList<QColor> avatarColors READ avatarColors NOTIFY profileChanged FINAL)
    // The level frame of the profile; a cosmetic frame id is no level frame and shows no ring.
    Q_PROPERTY(bool hasFrame READ hasFrame NOTIFY profileChanged FINAL)
    Q_PROPERTY(QList<QColor> frameColors READ frameColors NOTIFY profileChanged FINAL)
    Q_PROPERTY(double frameGlow READ frameGlow NOTIFY profileChanged FINAL)
    Q_PROPERTY(bool figuresLoaded READ figuresLoaded NOTIFY figuresChanged FINAL)
    Q_PROPERTY(int level READ level NOTIFY figuresChanged FINAL)
    Q_PROPERTY(QString title READ title NOTIFY figuresChanged FINAL)
    Q_PROPERTY(double levelProgress READ levelProgress NOTIFY figuresChanged FINAL)
    Q_PROPERTY(int totalScore READ totalScore NOTIFY figuresChanged FINAL)
    Q_PROPERTY(qint64 watchedHours READ watchedHours NOTIFY figuresChanged FINAL)
    Q_PROPERTY(int unlockedCount READ unlockedCount NOTIFY figuresChanged FINAL)
    Q_PROPERTY(int contentCount READ contentCount NOTIFY figuresChanged FINAL)
    Q_PROPERTY(QString memberSince READ memberSince NOTIFY figuresChanged FINAL)
    Q_PROPERTY(QStringList categoryLabels READ categoryLabels CONSTANT FINAL)
    Q_PROPERTY(int selectedCategory READ selectedCategory NOTIFY categoryChanged FINAL)
    // "n / m débloqués" of the shown category, empty when none of its avatars is locked.
    Q_PROPERTY(QString unlockedLine READ unlockedLine NOTIFY choicesChanged FINAL)
    Q_PROPERTY(ProfileChoiceModel* avatars READ avatars CONSTANT FINAL)
    Q_PROPERTY(ProfileChoiceModel* frames READ frames CONSTANT FINAL)
public:
    static constexpr int kMaxNameLength = 24; // in user-perceived characters

    struct Dependencies {
        std::shared_ptr<ProfileManager> profiles;
        std::shared_ptr<ProfileFiguresSource> figures;
        // The level and trophies are its: an unlock while the screen is shown reads them again. May be null.
        std::shared_ptr<AchievementTracker> achievements;
        // The name and avatar shown (the active viewer's, else the user profile's) and where their edits
        // go; made from `profiles` alone when absent.
        std::shared_ptr<ViewerIdentity> identity;
    };

    explicit ProfilePage(QObject* parent = nullptr);
    ~ProfilePage() override;

    // Tests give their own; `open` takes the application's otherwise.
    void setDependencies(Dependencies dependencies);

    QString displayName() const { return profile_.displayName; }
    QString avatarEmoji() const;
    QList<QColor> avatarColors() const;
    bool hasFrame() const;
    QList<QColor> frameColors() const;
    double frameGlow() const;
    bool figuresLoaded() const { return figuresLoaded_; }
    int level() const { return figures_.level; }
    QString title() const { return figures_.title; }
    double levelProgress() const { return figures_.levelProgress; }
    int totalScore() const { return figures_.totalScore; }
    qint64 watchedHours() const { return figures_.totalMinutes / 60; }
    int unlockedCount() const { return figures_.unlockedCount; }
    int contentCount() const { return figures_.contentCount; }
    QString memberSince() const { return memberSince_; }
    QStringList categoryLabels() const;
    int selectedCategory() const { return selectedCategory_; }
    QString unlockedLine() const { return unlockedLine_; }
    ProfileChoiceModel* avatars() { return &avatars_; }
    ProfileChoiceModel* frames() { return &frames_; }
    const UserProfile& profile() const { return profile_; }

    // "Fév 2025" from an ISO 8601 date or time; empty when the text is not one.
    static QString memberSinceText(const QString& isoDate);
    // User-perceived characters: an emoji built of several code points counts once.
    Q_INVOKABLE static int graphemeCount(const QString& text);

    Q_INVOKABLE void open();
    Q_INVOKABLE void close();
    Q_INVOKABLE void selectCategory(int index);
    // Stores the trimmed name unless it is blank or too long; whether it was taken.
    Q_INVOKABLE bool saveName(const QString& typed);
    // False for a locked avatar: the screen shows its sheet instead.
    Q_INVOKABLE bool chooseAvatar(const QString& avatarId);
    // A locked frame changes nothing.
    Q_INVOKABLE void chooseFrame(const QString& frameId);
    // Emoji, colours, name and hint of the locked-avatar sheet.
    Q_INVOKABLE QVariantMap avatarSheet(const QString& avatarId) const;

Q_SIGNALS:
    void profileChanged();
    void figuresChanged();
    void categoryChanged();
    void choicesChanged();

private:
    friend class ProfilePageTasks;
    void applyFigures(const ProfileFigures& figures);
    void refreshChoices();

    std::shared_ptr<ProfileManager> profiles_;
    std::shared_ptr<ViewerIdentity> identity_;
    std::shared_ptr<ProfileFiguresSource> figuresSource_;
    std::shared_ptr<AchievementTracker> achievements_;
    UserProfile profile_;
    ProfileFigures figures_;
    bool figuresLoaded_ = false;
    bool closed_ = false;
    QString memberSince_;
    int selectedCategory_ = 0;
    QString unlockedLine_;
    ProfileChoiceModel avatars_;
    ProfileChoiceModel frames_;
};

template <>
ProfilePage::Dependencies wiredDependencies<ProfilePage>();
