#pragma once

#include <QCoro/QCoroTask>

// Whether the program runs on a television. There is no TV mode on the desktop: it stays off.
class TvDetector {
public:
    static QCoro::Task<> init();
    static bool isInitialized();
    static bool isTvMode();

private:
    static bool initialized_;
    static bool tvMode_;
};
