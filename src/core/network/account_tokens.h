#pragma once

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <deque>
#include <memory>
#include <optional>

class SecureStore;

// One waiting operation of AccountTokens.
class AccountTokensTurn : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void opened();
};

// The account session's keys in the secure store. Every read, write and deletion runs in the order it was
// asked for, one at a time: a forced sign-out that is still deleting cannot wipe the tokens of a sign-in
// that completed meanwhile, and a read sees every change asked for before it.
class AccountTokens : public QObject {
    Q_OBJECT
public:
    static inline const QString kAccessToken = QStringLiteral("backend_jwt_token");
    static inline const QString kRefreshToken = QStringLiteral("backend_refresh_token");
    static inline const QString kUserId = QStringLiteral("backend_user_id");

    explicit AccountTokens(std::shared_ptr<SecureStore> store);

    QCoro::Task<std::optional<QString>> read(QString key);
    QCoro::Task<> write(QString key, QString value);
    QCoro::Task<> remove(QString key);
    // Deletes the three keys in order, each after the previous one.
    QCoro::Task<> removeAll();

private:
    QCoro::Task<> acquire();
    void release();

    std::shared_ptr<SecureStore> store_;
    bool busy_ = false;
    std::deque<std::shared_ptr<AccountTokensTurn>> waiting_;
};
