#pragma once

#include "core/sub_profile/sub_profile.h"
#include "features/sub_profiles/presentation/avatar_view.h"
#include "shared/wiring.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class AchievementTracker;
class SubProfileRepository;

// The editor's form: creates a sub-profile or edits the given one through the repository. A blank
// name is refused without a word; a save cannot start while one runs; leaving the child lock of a
// child viewer asks for the parental PIN first.
class SubProfileEditorController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(qint64 profileId READ profileId WRITE setProfileId NOTIFY formChanged)
    // The SubProfile to edit, or nothing to create one.
    Q_PROPERTY(QVariant profile READ profile WRITE setProfile NOTIFY formChanged)
    Q_PROPERTY(bool editing READ editing NOTIFY formChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY formChanged)
    Q_PROPERTY(QString avatarId READ avatarId WRITE setAvatarId NOTIFY formChanged)
    Q_PROPERTY(bool isChild READ isChild WRITE setIsChild NOTIFY formChanged)
    // Index in `colorChoices`; 0 is the default accent (no stored colour).
    Q_PROPERTY(int colorIndex READ colorIndex WRITE setColorIndex NOTIFY formChanged)
    Q_PROPERTY(QColor accent READ accent NOTIFY formChanged)
    Q_PROPERTY(QStringList genres READ genres WRITE setGenres NOTIFY formChanged)
    Q_PROPERTY(QString genresSubtitle READ genresSubtitle NOTIFY formChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    Q_PROPERTY(QList<AvatarView> avatars READ avatars CONSTANT FINAL)
    Q_PROPERTY(QList<QColor> colorChoices READ colorChoices CONSTANT FINAL)
public:
    // Asked before an edit is saved; false stops the save (the PIN was not given).
    using SaveGuard = std::function<QCoro::Task<bool>(SubProfile)>;

    static const QString kDefaultAvatar;
    // The swatches after the default one, in display order.
    static const QList<quint32>& colors();
    static QString genresSubtitleFor(int count);

    explicit SubProfileEditorController(QObject* parent = nullptr);
    ~SubProfileEditorController() override;

    struct Dependencies {
        std::shared_ptr<SubProfileRepository> repository;
        SaveGuard saveGuard;
        std::shared_ptr<AchievementTracker> achievements;
    };

    // Tests inject these; an editor made by QML takes the application's when it completes.
    void setDependencies(Dependencies dependencies);

    qint64 profileId() const { return profileId_; }
    void setProfileId(qint64 id);
    QVariant profile() const;
    void setProfile(const QVariant& value);
    bool editing() const { return original_.has_value(); }
    QString name() const { return name_; }
    void setName(const QString& name);
    QString avatarId() const { return avatarId_; }
    void setAvatarId(const QString& id);
    bool isChild() const { return isChild_; }
    void setIsChild(bool child);
    int colorIndex() const;
    void setColorIndex(int index);
    std::optional<quint32> color() const { return color_; }
    QColor accent() const;
    QStringList genres() const { return genres_; }
    void setGenres(const QStringList& genres);
    QString genresSubtitle() const { return genresSubtitleFor(static_cast<int>(genres_.size())); }
    bool saving() const { return saving_; }
    QList<AvatarView> avatars() const;
    QList<QColor> colorChoices() const;

    Q_INVOKABLE void save();

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void formChanged();
    void savingChanged();
    // The editor closes with the result true.
    void saved();
    // The error's text; the form stays as it is.
    void saveFailed(const QString& message);

private:
    QCoro::Task<> run(SubProfile draft);
    void setSaving(bool value);

    std::shared_ptr<SubProfileRepository> repository_;
    SaveGuard guard_;
    std::shared_ptr<AchievementTracker> achievements_;
    bool wired_ = false;
    qint64 profileId_ = 0;
    std::optional<SubProfile> original_;
    QString name_;
    QString avatarId_ = kDefaultAvatar;
    bool isChild_ = false;
    std::optional<quint32> color_;
    QStringList genres_;
    bool saving_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

template <>
SubProfileEditorController::Dependencies wiredDependencies<SubProfileEditorController>();
