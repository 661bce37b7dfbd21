/*
 * Works out the home view's small display choices from plain values such as an hour, a key or a
 * velocity. The free functions keep nothing between calls, and the caller passes in the time or
 * date. Two classes do keep state: one the current window of title taps, the other the last date
 * line it made.
 */
#include "features/home/presentation/home_view_rules.h"

#include "l10n/date_format.h"
#include "l10n/s.h"

#include <QtMath>

namespace home_view {

bool isLeetTime(const QTime& time) { return time.hour() == 13 && time.minute() == 37; }

QString leetify(const QString& text, bool leet) {
    if (!leet) return text;
    QString out = text;
    // Characters are swapped one for one in a copy, so the length stays the same: "Samedi" becomes
    // "54m3d1".
    for (QChar& c : out) {
        switch (c.unicode()) {
        case 'a':
        case 'A': c = QLatin1Char('4'); break;
        case 'e':
        case 'E': c = QLatin1Char('3'); break;
        case 'i':
        case 'I': c = QLatin1Char('1'); break;
        case 'o':
        case 'O': c = QLatin1Char('0'); break;
        case 's':
        case 'S': c = QLatin1Char('5'); break;
        case 't':
        case 'T': c = QLatin1Char('7'); break;
        default: break;
        }
    }
    return out;
}

QString timeOfDayGreeting(int hour, const S& s) {
    if (hour >= 5 && hour <= 11) return s.greetingMorning();
    if (hour >= 12 && hour <= 17) return s.greetingAfternoon();
    // Hours 18 to 23 and 0 to 4 end here.
    return s.greetingEvening();
}

QString fullDate(const QDate& date, const QString& language) {
    QString text = formatLocalDateSkeleton(date, QStringLiteral("yMMMMEEEEd"), language);
    // Reading the first character needs one to be there, so an empty text is returned as it is.
    if (!text.isEmpty()) text.replace(0, 1, text.at(0).toUpper());
    return text;
}

TapOutcome TitleTaps::tap(const QDateTime& now) {
    TapOutcome outcome;
    // Whole seconds: 3.9 s after the first tap still belongs to its window, 4 s does not.
    if (!windowStart_ || windowStart_->secsTo(now) > 3) {
        count_ = 1;
        // Only the opening tap sets the start; later taps do not prolong the window.
        windowStart_ = now;
        logoSpun_ = false;
    } else {
        ++count_;
    }
    // The 6th and 7th taps also pass the count test; the flag keeps them from spinning the logo
    // again.
    if (count_ >= 5 && !logoSpun_) {
        logoSpun_ = true;
        outcome.spinLogo = true;
    }
    if (count_ >= 7) {
        count_ = 0;
        // Without a start, the next tap opens a new window and counts as 1, even when it follows
        // at once.
        windowStart_.reset();
        logoSpun_ = false;
        outcome.showVhs = true;
    }
    return outcome;
}

std::optional<QString> swipeDirection(double vx, double vy) {
    const double ax = qAbs(vx);
    const double ay = qAbs(vy);
    // Both comparisons are strict: (-300, 120) gives "left", while (200, -200) and (0, 0) fall
    // through to none.
    if (ay > ax) return vy >= 0 ? QStringLiteral("down") : QStringLiteral("up");
    if (ax > ay) return vx >= 0 ? QStringLiteral("right") : QStringLiteral("left");
    return std::nullopt;
}

std::optional<QString> arrowDirection(int key) {
    switch (key) {
    case Qt::Key_Up: return QStringLiteral("up");
    case Qt::Key_Down: return QStringLiteral("down");
    case Qt::Key_Left: return QStringLiteral("left");
    case Qt::Key_Right: return QStringLiteral("right");
    default: return std::nullopt;
    }
}

QString DateLineCache::line(const QDate& today, const QString& language) {
    if (day_ && *day_ == today.day()) return line_;
    line_ = fullDate(today, language);
    // Empty until the first call, which therefore always builds the line.
    day_ = today.day();
    return line_;
}

} // namespace home_view
