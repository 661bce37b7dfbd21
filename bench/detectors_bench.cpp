// Times category sorting and name detection over the channel and group names of real playlists.
//
//   detectors_bench <playlist folder> [--count N]   (default 20,000 names)

#include "core/utils/category_sorter.h"
#include "core/utils/country_detector.h"
#include "core/utils/language_detector.h"
#include "core/utils/m3u_parser.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

// Gathers entry names from the playlists under a folder, brings them to the requested count, then
// times three passes over them: category sorting, country detection, and language with genre
// detection. Reading and parsing end before the timer starts, so they stay out of the figures.
// Restarting the timer after each pass keeps its time out of the next.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: detectors_bench <playlist folder> [--count N]\n");
        return 2;
    }
    const qsizetype at = args.indexOf("--count");
    // Text that is not a number gives 0, which leaves the list empty.
    const int count = at > 0 && at + 1 < args.size() ? args[at + 1].toInt() : 20000;

    QStringList names;
    QDirIterator it(args[1], {"*.m3u"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext() && names.size() < count) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QByteArray bytes = f.readAll();
        for (const M3uEntry& e : M3uParser::_parseSync(QByteArrayView(bytes))) names << e.name;
    }
    while (!names.isEmpty() && names.size() < count) names += names.mid(0, count - names.size());
    // A playlist's entries are added whole and can overshoot, hence this cut; a short list doubles
    // instead, 3,000 names growing to 6,000, 12,000, then 20,000.
    names = names.mid(0, count);

    QList<Category> categories;
    // The index as id keeps categories distinct when names repeat.
    for (int i = 0; i < names.size(); ++i) categories.append({QString::number(i), names[i]});

    QElapsedTimer timer;
    timer.start();
    const QList<Category> sorted = CategorySorter::sort(categories, {"FR", "VOSTFR", "EN"});
    const qint64 sortMs = timer.restart();
    int countries = 0;
    for (const QString& name : names) countries += CountryDetector::detect(name).has_value() ? 1 : 0;
    const qint64 countryMs = timer.restart();
    int languages = 0;
    // Genre detection counts in this time, but not in the tagged total.
    for (const QString& name : names) {
        languages += LanguageDetector::detectLanguage(name) != QLatin1String("Autre") ? 1 : 0;
        (void)LanguageDetector::detectGenre(name);
    }
    const qint64 languageMs = timer.restart();
    std::printf("names: %lld\nsort: %lld ms\ncountry: %lld ms (%d found)\nlanguage and genre: %lld ms (%d tagged)\n",
                static_cast<long long>(sorted.size()), static_cast<long long>(sortMs),
                static_cast<long long>(countryMs), countries, static_cast<long long>(languageMs), languages);
    return 0;
}
