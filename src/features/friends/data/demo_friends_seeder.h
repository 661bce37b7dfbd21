#pragma once

#include <QtGlobal>

#include <QCoro/QCoroTask>

class AppDatabase;
class Clock;

// Five accepted demo friends with statistics, so the friends screens are never empty.
class DemoFriendsSeeder {
public:
    // 0 when the sub-profile still has an accepted demo friend, else 5. The check and the ten rows are one
    // transaction, so two starts at once never seed twice.
    static QCoro::Task<int> seed(AppDatabase& database, qint64 subProfileId, const Clock& clock);
};
