#include "stats_format.h"

#include "core/utils/language_detector.h"
#include "l10n/date_format.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kBarMax = 120;
const QColor kBlue(0xFF4A9EFF);
const QColor kViolet(0xFF8B5CF6);
const QColor kGrey(0xFF9E9E9E);

constexpr QRgb kKindPalette[12] = {0xFF4A9EFF, 0xFF8B5CF6, 0xFF4CAF50, 0xFFFF9800, 0xFFFF5C5C, 0xFF00BCD4,
                                   0xFFFFEB3B, 0xFF9E9E9E, 0xFFEC407A, 0xFF66BB6A, 0xFFAB47BC, 0xFF26C6DA};

struct Genre {
    const char* key;
    const char* label;
    QRgb color;
};
constexpr Genre kGenres[] = {
    {"action", "Action", 0xFFFF7043},     {"comedy", "Comedie", 0xFFFFB74D},      {"drama", "Drame", 0xFF4A9EFF},
    {"horror", "Horreur", 0xFFFF5C5C},    {"scifi", "Sci-Fi", 0xFF8B5CF6},        {"romance", "Romance", 0xFFEC407A},
    {"documentary", "Docu", 0xFF4CAF50},  {"animation", "Animation", 0xFF26C6DA}, {"sports", "Sports", 0xFF66BB6A},
    {"thriller", "Thriller", 0xFFAB47BC},
};

const Genre* findGenre(const QString& key) {
    for (const auto& g : kGenres)
        if (key == QLatin1String(g.key)) return &g;
    return nullptr;
}

// Sums minutes under the key each category name maps to, in first-seen order.
template <typename KeyOf>
QList<StatsFormat::Entry> sumBy(const QList<StatsFormat::Entry>& categoryMinutes, KeyOf keyOf) {
    QList<StatsFormat::Entry> sums;
    QHash<QString, qsizetype> at;
    for (const auto& [name, minutes] : categoryMinutes) {
        const QString key = keyOf(name);
        const auto it = at.constFind(key);
        if (it == at.cend()) {
            at.insert(key, sums.size());
            sums.append({key, minutes});
        } else {
            sums[*it].second += minutes;
        }
    }
    return StatsFormat::sortByMinutes(sums);
}

qint64 sumOf(const QList<StatsFormat::Entry>& entries) {
    qint64 total = 0;
    for (const auto& e : entries) total += e.second;
    return total;
}

} // namespace

QString formatStatsDuration(qint64 minutes) {
    if (minutes <= 0) return QStringLiteral("0min");
    const qint64 h = minutes / 60, m = minutes % 60;
    if (h == 0) return QStringLiteral("%1min").arg(m);
    if (m == 0) return QStringLiteral("%1h").arg(h);
    return QStringLiteral("%1h %2m").arg(h).arg(m);
}

namespace StatsFormat {

QString totalHours(qint64 minutes) {
    const qint64 h = minutes / 60, m = minutes % 60;
    if (h <= 0) return QStringLiteral("%1min").arg(std::max<qint64>(m, 0));
    return QStringLiteral("%1h %2m").arg(h).arg(m);
}

QString weeklyTime(int hours, int minutes) {
    if (hours < 1) return QStringLiteral("%1min").arg(minutes);
    if (minutes >= 1) return QStringLiteral("%1h %2m").arg(hours).arg(minutes);
    return QStringLiteral("%1h").arg(hours);
}

QList<WeeklyStat> weeklyStats(int hours, int minutes, const QString& topChannel, int streak) {
    if (hours < 1 && minutes < 1) return {};
    QList<WeeklyStat> stats{{WeeklyStat::time, weeklyTime(hours, minutes)}};
    if (!topChannel.isEmpty()) stats.append({WeeklyStat::topChannel, topChannel});
    if (streak > 0) stats.append({WeeklyStat::streak, QString::number(streak)});
    return stats;
}

qint64 averagePerContent(qint64 totalMinutes, qint64 contentCount) {
    if (totalMinutes <= 0) return 0;
    return std::llround(double(totalMinutes) / double(contentCount > 0 ? contentCount : 1));
}

qint64 bestDay(const QList<qint64>& values) {
    qint64 best = 0;
    for (const qint64 v : values) best = std::max(best, v);
    return best;
}

int xpInLevel(int totalScore) { return ((totalScore % 300) + 300) % 300; }

double barHeight(qint64 value, qint64 max) {
    const double h = max > 0 ? double(value) / double(max) * kBarMax : 0;
    return std::max(h, value > 0 ? 4.0 : 2.0);
}

QString barLabel(qint64 value) { return value > 0 ? QStringLiteral("%1m").arg(value) : QString(); }

int favouriteDay(const QList<qint64>& weekly) {
    int best = -1;
    qint64 bestValue = 0;
    for (int i = 0; i < weekly.size(); ++i) {
        if (weekly[i] > bestValue) {
            best = i;
            bestValue = weekly[i];
        }
    }
    return best;
}

QString dayName(int index) {
    static const char* const names[] = {"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi", "Dimanche"};
    if (index < 0 || index > 6) return QStringLiteral("—");
    return QString::fromUtf8(names[index]);
}

int nightOwlPercent(qint64 nightSessions, qint64 totalSessions) {
    if (totalSessions < 1) return 0;
    return int(std::llround(double(nightSessions) / double(totalSessions) * 100.0));
}

double weekDotAlpha(qint64 value, qint64 max) {
    if (value <= 0) return 0;
    return 0.8 * double(value) / double(std::max<qint64>(max, 1)) + 0.2;
}

double weekDotCheckAlpha(qint64 value, qint64 max) {
    return 0.5 * double(value) / double(std::max<qint64>(max, 1)) + 0.5;
}

QString channelDuration(qint64 minutes) {
    const qint64 h = minutes / 60, r = minutes % 60;
    if (h < 1) return QStringLiteral("%1min").arg(r);
    return QStringLiteral("%1h %2min").arg(h).arg(r);
}

QString kindDuration(qint64 minutes) {
    const qint64 h = minutes / 60, r = minutes % 60;
    if (h < 1) return QStringLiteral("%1min").arg(r);
    return QStringLiteral("%1h %2m").arg(h).arg(r);
}

QList<Entry> sortByMinutes(QList<Entry> entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.second > b.second; });
    return entries;
}

int percentOf(qint64 part, qint64 total) {
    if (total <= 0) return 0;
    return int(std::llround(double(part) / double(total) * 100.0));
}

QString genreLabel(const QString& key) {
    const Genre* g = findGenre(key);
    return g ? QString::fromLatin1(g->label) : key;
}

QColor genreColor(const QString& key) {
    const Genre* g = findGenre(key);
    return g ? QColor::fromRgba(g->color) : kBlue;
}

QColor languageColor(const QString& tag) {
    static const QHash<QString, QRgb> colors = {
        {"FR", 0xFF4A9EFF}, {"VOSTFR", 0xFF8B5CF6}, {"EN", 0xFF4CAF50}, {"AR", 0xFFFF9800},
        {"DE", 0xFFFF5C5C}, {"ES", 0xFF00BCD4},     {"PT", 0xFFFFEB3B}, {"IT", 0xFFEC407A},
        {"TR", 0xFF66BB6A}, {"NL", 0xFFAB47BC},     {"RU", 0xFF26C6DA}, {"Autre", 0xFF9E9E9E},
    };
    const auto it = colors.constFind(tag);
    return it == colors.cend() ? kGrey : QColor::fromRgba(*it);
}

QColor kindColor(int position) { return QColor::fromRgba(kKindPalette[((position % 12) + 12) % 12]); }

QColor fallbackSliceColor(int index) { return QColor::fromRgba(kKindPalette[((index % 8) + 8) % 8]); }

QList<GenreBar> genreBars(const QList<Entry>& genreMinutes) {
    const QList<Entry> sorted = sortByMinutes(genreMinutes);
    const qint64 total = sumOf(sorted);
    QList<GenreBar> bars;
    if (sorted.isEmpty()) return bars;
    const qint64 max = sorted.first().second;
    for (qsizetype i = 0; i < std::min<qsizetype>(5, sorted.size()); ++i) {
        const auto& [key, minutes] = sorted[i];
        bars.append({genreLabel(key), genreColor(key), max > 0 ? double(minutes) / double(max) : 0.0,
                     percentOf(minutes, total)});
    }
    return bars;
}

QString topGenreName(const QList<Entry>& genreMinutes) {
    if (genreMinutes.isEmpty()) return QStringLiteral("—");
    return genreLabel(sortByMinutes(genreMinutes).first().first);
}

QList<Slice> languageSlices(const QList<Entry>& categoryMinutes) {
    const auto sums = sumBy(categoryMinutes, [](const QString& n) { return LanguageDetector::detectLanguage(n); });
    const qint64 total = sumOf(sums);
    QList<Slice> out;
    for (const auto& [tag, minutes] : sums)
        out.append({tag, LanguageDetector::languageLabel(tag), languageColor(tag), minutes, percentOf(minutes, total)});
    return out;
}

QList<Slice> kindSlices(const QList<Entry>& categoryMinutes) {
    const auto sums = sumBy(categoryMinutes, [](const QString& n) { return LanguageDetector::detectGenre(n); });
    const qint64 total = sumOf(sums);
    QList<Slice> out;
    for (qsizetype i = 0; i < sums.size(); ++i)
        out.append({sums[i].first, sums[i].first, kindColor(int(i)), sums[i].second, percentOf(sums[i].second, total)});
    return out;
}

QString languageHeadline(const QList<Slice>& languages) {
    QStringList parts;
    for (qsizetype i = 0; i < std::min<qsizetype>(3, languages.size()); ++i)
        parts << QStringLiteral("%1% %2").arg(languages[i].percent).arg(languages[i].label);
    return parts.join(QStringLiteral(", "));
}

QList<LanguageDetail> perLanguageDetails(const QList<Entry>& categoryMinutes) {
    QList<LanguageDetail> out;
    const auto languages = sumBy(categoryMinutes, [](const QString& n) { return LanguageDetector::detectLanguage(n); });
    for (qsizetype i = 0; i < std::min<qsizetype>(3, languages.size()); ++i) {
        const auto& [tag, languageTotal] = languages[i];
        QList<Entry> ofLanguage;
        for (const auto& e : categoryMinutes)
            if (LanguageDetector::detectLanguage(e.first) == tag) ofLanguage.append(e);
        const auto kinds = sumBy(ofLanguage, [](const QString& n) { return LanguageDetector::detectGenre(n); });
        LanguageDetail detail{LanguageDetector::languageLabel(tag), {}};
        for (qsizetype k = 0; k < std::min<qsizetype>(4, kinds.size()); ++k)
            detail.kinds.append({kinds[k].first, kinds[k].first, kBlue, kinds[k].second,
                                 languageTotal < 1 ? 0 : percentOf(kinds[k].second, languageTotal)});
        out.append(detail);
    }
    return out;
}

QString nextRankTitle(int level) {
    if (level < 2) return QStringLiteral("Initie");
    if (level <= 3) return QStringLiteral("Passionne");
    if (level <= 5) return QStringLiteral("Veteran");
    if (level <= 7) return QStringLiteral("Expert");
    if (level <= 9) return QStringLiteral("Grand Maitre");
    if (level <= 11) return QStringLiteral("Maitre du Stream");
    if (level <= 14) return QStringLiteral("Dieu du Stream");
    return QStringLiteral("Max");
}

int truncatedPercent(double progress) { return int(std::trunc(progress * 100.0 + 1e-9)); }

} // namespace StatsFormat

namespace ViewingCalendarLayout {

double cellSize(double width) { return (width - kLabelColumn - kGap * (kColumns - 1)) / kColumns; }

int colorStep(qint64 minutes, qint64 maxMinutes) {
    if (minutes <= 0) return 0;
    const double r = double(minutes) / double(std::max<qint64>(maxMinutes, 1));
    if (r < 0.25) return 1;
    if (r < 0.5) return 2;
    if (r < 0.75) return 3;
    return 4;
}

double stepAlpha(int step) {
    static constexpr double alphas[] = {0, 0.3, 0.55, 0.8, 1.0};
    return alphas[std::clamp(step, 0, 4)];
}

QString badge(int activeDays, qint64 totalMinutes) {
    const qint64 h = totalMinutes / 60, m = totalMinutes % 60;
    QString text = QStringLiteral("%1 jours · %2h").arg(activeDays).arg(h);
    if (m != 0) text += QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
    return text;
}

QDate dayOf(const QDate& today, int n) { return today.addDays(-n); }

int column(const QDate& today, int n) { return (today.dayOfWeek() + 363 - n) / 7; }

int row(const QDate& today, int n) { return dayOf(today, n).dayOfWeek() - 1; }

QList<MonthLabel> monthLabels(const QDate& today, const QString& language) {
    const QDate start = today.addDays(-(kDays - 1));
    const int s = start.dayOfWeek();
    QList<MonthLabel> out;
    QString last;
    for (int i = 0; i < kColumns; ++i) {
        const int b = 7 * i - s + 1;
        if (b < 0) continue;
        const QString name = formatLocalDate(start.addDays(b), QStringLiteral("MMM"), language);
        if (name == last) continue;
        out.append({name, i});
        last = name;
    }
    return out;
}

} // namespace ViewingCalendarLayout
