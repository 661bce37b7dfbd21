#pragma once

#include "features/friends/presentation/friend_list_model.h"
#include "shared/load_status.h"
#include "shared/wiring.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <memory>

class FriendsBloc;
class FriendsState;
class SubProfileService;

// The friends screen's side of its controller: the state's kind, the viewer's code, the rows of the
// friends and requests tabs, and the row actions sent back as events.
class FriendsScreenController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // Initial, Loading, Success once the friends are read, or Error.
    Q_PROPERTY(LoadStatus::Value status READ status NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString myCode READ myCode NOTIFY stateChanged FINAL)
    Q_PROPERTY(FriendListModel* friends READ friends CONSTANT FINAL)
    Q_PROPERTY(FriendListModel* requests READ requests CONSTANT FINAL)
public:
    struct Dependencies {
        std::shared_ptr<FriendsBloc> bloc;
        std::shared_ptr<SubProfileService> subProfiles;
    };

    explicit FriendsScreenController(QObject* parent = nullptr);
    ~FriendsScreenController() override;

    // Tests give their own; a screen made by QML takes a new controller and the viewer service from the
    // application when it completes.
    void setDependencies(Dependencies dependencies);

    LoadStatus::Value status() const;
    QString errorMessage() const;
    QString myCode() const;
    FriendListModel* friends() { return &friends_; }
    FriendListModel* requests() { return &requests_; }

    // Starts (again) for the viewer active now, or -1 without one.
    Q_INVOKABLE void start();
    Q_INVOKABLE void removeFriend(qint64 friendId);
    Q_INVOKABLE void blockFriend(qint64 friendId);
    Q_INVOKABLE void acceptRequest(qint64 friendId);
    Q_INVOKABLE void rejectRequest(qint64 friendId);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void stateChanged();

private:
    void onState(const FriendsState& state);

    std::shared_ptr<FriendsBloc> bloc_;
    std::shared_ptr<SubProfileService> subProfiles_;
    FriendListModel friends_;
    FriendListModel requests_;
};

template <>
FriendsScreenController::Dependencies wiredDependencies<FriendsScreenController>();
