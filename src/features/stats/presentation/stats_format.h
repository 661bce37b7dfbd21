#pragma once

#include <QColor>
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

// Figures, texts, bar heights, shares and grid positions of the statistics tabs and the viewing
// calendar. The QML views only draw what these return.

// "0min", "45min", "1h", "1h 5m", "25h".
QString formatStatsDuration(qint64 minutes);

namespace StatsFormat {

using Entry = QPair<QString, qint64>;

// The big total card writes the minutes even when they are 0: "2h 0m"; under an hour "45min".
QString totalHours(qint64 minutes);
// The weekly card's figure from hours and minutes: "45min", "2h", "2h 5m".
QString weeklyTime(int hours, int minutes);
// One figure of the weekly card: the time, the top channel's name or the streak.
struct WeeklyStat {
    enum Kind { time, topChannel, streak } kind;
    QString value;
};
// The weekly card's figures: none for a week under a minute; otherwise the time, then the top channel
// and the streak when the week has them.
QList<WeeklyStat> weeklyStats(int hours, int minutes, const QString& topChannel, int streak);
// Total minutes per distinct content, halves away from zero; 0 when nothing was watched.
qint64 averagePerContent(qint64 totalMinutes, qint64 contentCount);
// The largest daily value, never below 0.
qint64 bestDay(const QList<qint64>& values);
// Score within the current level (300 per level), never negative.
int xpInLevel(int totalScore);

// The hourly chart scrolls a row of 24 slots of this width.
constexpr double kHourSlot = 32;
constexpr double kHourlyRowWidth = 24 * kHourSlot;

// Bar heights of the activity charts: value / max × 120 px, at least 4 px for a value, 2 px for none.
double barHeight(qint64 value, qint64 max);
// The label above a bar: "45m", empty for 0.
QString barLabel(qint64 value);
// Index of the largest value, the earlier day on a tie; -1 when every value is 0.
int favouriteDay(const QList<qint64>& weekly);
// "Lundi" ... "Dimanche", or "—" for -1.
QString dayName(int index);
// Night sessions as a rounded share of all sessions; 0 without sessions; not capped.
int nightOwlPercent(qint64 nightSessions, qint64 totalSessions);
// Week dot opacity of a day (0 for an empty day) and of its check mark.
double weekDotAlpha(qint64 value, qint64 max);
double weekDotCheckAlpha(qint64 value, qint64 max);
// Top-channel rows: "59min", "1h 0min", "2h 5min".
QString channelDuration(qint64 minutes);
// Kind legend: "20min", "2h 5m".
QString kindDuration(qint64 minutes);

// Most minutes first; equal minutes keep their order.
QList<Entry> sortByMinutes(QList<Entry> entries);
// A rounded share in percent, 0 when the total is not positive.
int percentOf(qint64 part, qint64 total);

QString genreLabel(const QString& key);
QColor genreColor(const QString& key);
QColor languageColor(const QString& tag);
// Colour of the kind at a position of the breakdown (twelve colours, then again).
QColor kindColor(int position);
// Colour of a ring slice when the caller gave too few colours.
QColor fallbackSliceColor(int index);

struct GenreBar {
    QString label;
    QColor color;
    double fraction = 0; // of the largest kept genre
    int percent = 0;     // of all genres
};
// The five genres with the most minutes.
QList<GenreBar> genreBars(const QList<Entry>& genreMinutes);
// "—" without genres.
QString topGenreName(const QList<Entry>& genreMinutes);

struct Slice {
    QString key;
    QString label;
    QColor color;
    qint64 minutes = 0;
    int percent = 0;
};
QList<Slice> languageSlices(const QList<Entry>& categoryMinutes);
QList<Slice> kindSlices(const QList<Entry>& categoryMinutes);
// "75% Français, 25% Anglais": the first three languages.
QString languageHeadline(const QList<Slice>& languages);

struct LanguageDetail {
    QString label;
    QList<Slice> kinds; // at most four, percent of the language's total
};
// The three main languages with their four main kinds.
QList<LanguageDetail> perLanguageDetails(const QList<Entry>& categoryMinutes);

// The level card's rank title, one level ahead of the tracker's titles.
QString nextRankTitle(int level);
// An achievement's progress in whole percent, truncated.
int truncatedPercent(double progress);

} // namespace StatsFormat

// The year-long viewing calendar: day n is n local calendar days before today.
namespace ViewingCalendarLayout {

constexpr int kDays = 365;
constexpr int kColumns = 53;
constexpr double kGap = 2;
constexpr double kLabelColumn = 22;

// Side of a square for the width inside the card.
double cellSize(double width);
// 0 for no minutes, then 1 to 4 by quarters of the busiest day.
int colorStep(qint64 minutes, qint64 maxMinutes);
double stepAlpha(int step);
// "3 jours · 2h05", "0 jours · 0h".
QString badge(int activeDays, qint64 totalMinutes);
QDate dayOf(const QDate& today, int n);
int column(const QDate& today, int n);
int row(const QDate& today, int n);

struct MonthLabel {
    QString text;
    int column = 0;
};
// Month names over the week columns, each only where the month changes; `language` picks the names.
QList<MonthLabel> monthLabels(const QDate& today, const QString& language);

} // namespace ViewingCalendarLayout
