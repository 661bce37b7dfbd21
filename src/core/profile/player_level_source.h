#pragma once

#include <QCoro/QCoroTask>
#include <QString>

// What the shell's profile header reads of the achievement tracker: level, title and progress in 0..1.
class PlayerLevelSource {
public:
    virtual ~PlayerLevelSource() = default;
    virtual QCoro::Task<int> getLevel() = 0;
    virtual QCoro::Task<QString> getTitle() = 0;
    virtual QCoro::Task<double> getLevelProgress() = 0;
};
