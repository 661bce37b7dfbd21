#pragma once

#include "core/sub_profile/sub_profile.h"
#include "features/sub_profiles/presentation/avatar_view.h"
#include "shared/models/gadget_list_model.h"
#include "shared/wiring.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QSet>
#include <QColor>
#include <QtQml/qqmlregistration.h>

#include <memory>

class SubProfileBloc;
class SubProfileState;

// One viewer's tile.
struct SubProfileTile {
    Q_GADGET
    Q_PROPERTY(qint64 subProfileId MEMBER subProfileId CONSTANT FINAL)
    Q_PROPERTY(QString name MEMBER name CONSTANT FINAL)
    Q_PROPERTY(bool isChild MEMBER isChild CONSTANT FINAL)
    Q_PROPERTY(bool isActive MEMBER isActive CONSTANT FINAL)
    Q_PROPERTY(QColor accent MEMBER accent CONSTANT FINAL)
    Q_PROPERTY(AvatarView avatar MEMBER avatar CONSTANT FINAL)
public:
    qint64 subProfileId = 0;
    QString name;
    bool isChild = false;
    bool isActive = false;
    QColor accent;
    AvatarView avatar;
    bool operator==(const SubProfileTile&) const = default;
};

// The who-is-watching page's side of its controller: the tiles of the last loaded list, the add
// tile's rule, one switch per tile however often it is tapped, and the page to open next.
class SubProfilePickerController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(qint64 profileId READ profileId WRITE setProfileId NOTIFY profileIdChanged)
    Q_PROPERTY(Status status READ status NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    // One tile per sub-profile, oldest first.
    Q_PROPERTY(GadgetListModel* profiles READ profiles CONSTANT FINAL)
    Q_PROPERTY(bool showAddTile READ showAddTile NOTIFY stateChanged)
public:
    // The controller's state, one for one: after a switch the page waits for the next one to open.
    enum Status { Initial, Loading, Loaded, Switched, Error };
    Q_ENUM(Status)

    static constexpr int kMaxSubProfiles = 6;
    static bool offersAdd(int count) { return count < kMaxSubProfiles; }

    explicit SubProfilePickerController(QObject* parent = nullptr);
    ~SubProfilePickerController() override;

    struct Dependencies {
        std::shared_ptr<SubProfileBloc> bloc;
    };

    // Tests give the controller; a page made by QML takes a new one from the application when it starts.
    void setDependencies(Dependencies dependencies);
    SubProfileBloc* bloc() const { return bloc_.get(); }

    qint64 profileId() const { return profileId_; }
    void setProfileId(qint64 id);
    Status status() const;
    QString errorMessage() const;
    GadgetListModel* profiles() const { return tiles_; }
    bool showAddTile() const;

    // Loads the list, or, without a signed-in provider profile (id 0), sends the page to sign-in.
    void start();
    // A tap on a tile: the first one switches, later ones on the same tile do nothing.
    Q_INVOKABLE void choose(qint64 subProfileId);
    Q_INVOKABLE void remove(qint64 subProfileId);
    Q_INVOKABLE void reload();
    // The stored value behind a tile, for the editor (an invalid value when it is not listed).
    Q_INVOKABLE QVariant subProfile(qint64 subProfileId) const;

    void classBegin() override {}
    void componentComplete() override { start(); }

Q_SIGNALS:
    void profileIdChanged();
    void stateChanged();
    // The page to show instead of this one (replacing it).
    void navigate(const QString& location);

private:
    void onState(const SubProfileState& state);

    std::shared_ptr<SubProfileBloc> bloc_;
    qint64 profileId_ = 0;
    bool started_ = false;
    QList<SubProfile> loaded_;
    GadgetListModel* tiles_ = GadgetListModel::of<SubProfileTile>(this);
    QSet<qint64> tapped_;
};

template <>
SubProfilePickerController::Dependencies wiredDependencies<SubProfilePickerController>();
