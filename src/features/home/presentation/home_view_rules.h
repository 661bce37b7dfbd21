#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

class S;

// The home view's small rules, apart from drawing: the 13:37 leet-speak, the greeting of the hour, the
// date line, the title taps and the direction of a swipe.
namespace home_view {

// 13:37 local time, to the minute.
bool isLeetTime(const QTime& time);
// a/A→4, e/E→3, i/I→1, o/O→0, s/S→5, t/T→7 while `leet`; otherwise the text unchanged.
QString leetify(const QString& text, bool leet);
// Hours 5 to 11 the morning text, 12 to 17 the afternoon text, the others the evening text.
QString timeOfDayGreeting(int hour, const S& s);
// "Mardi 15 décembre 2026": the language's full date, its first character upper-cased.
QString fullDate(const QDate& date, const QString& language);

// What a title tap leads to.
struct TapOutcome {
    bool spinLogo = false;
    bool showVhs = false;
    bool operator==(const TapOutcome&) const = default;
};

// Taps on the title, counted in windows opened by a first tap: a tap 4 s or more after the window's first
// tap opens a new window. The 5th tap of a window spins the logo once; the 7th shows the VHS effect and
// closes the window.
class TitleTaps {
public:
    TapOutcome tap(const QDateTime& now);
    int count() const { return count_; }

private:
    int count_ = 0;
    std::optional<QDateTime> windowStart_;
    bool logoSpun_ = false;
};

// The direction of a swipe from its release velocity: the larger of the two speeds wins ("down" and
// "right" for a velocity of 0 or more); equal speeds give none.
std::optional<QString> swipeDirection(double vx, double vy);

// The arrow keys as directions; other keys give none.
std::optional<QString> arrowDirection(int key);

// The date line, made again only when the day of the month changes (not on a change of language).
class DateLineCache {
public:
    QString line(const QDate& today, const QString& language);

private:
    std::optional<int> day_;
    QString line_;
};

} // namespace home_view
