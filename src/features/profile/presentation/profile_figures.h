#pragma once

#include <QCoro/QCoroTask>
#include <QString>

// What the profile screen shows of the achievement tracker, the viewing statistics and the achievement
// counters, read once when it opens.
struct ProfileFigures {
    int level = 1;
    QString title = QStringLiteral("Novice");
    double levelProgress = 0.0;
    int totalScore = 0;
    int unlockedCount = 0;
    qint64 totalMinutes = 0;
    int contentCount = 0;
    QString firstUseDate; // as stored; empty when absent
};

// Where the figures come from: the trackers in the app, a fake in tests.
class ProfileFiguresSource {
public:
    virtual ~ProfileFiguresSource() = default;
    virtual QCoro::Task<ProfileFigures> load() = 0;
};
