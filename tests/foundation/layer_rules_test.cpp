// Reads every #include under src/ and fails on each one that crosses a layer the wrong way, naming the
// file, the line and the include, so a new screen or service cannot quietly tie the layers together.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

struct Rule {
    const char* why;
    QRegularExpression from;  // path of the including file, relative to src/
    QStringList banned;       // include prefixes, relative to src/
};

const QList<Rule>& rules() {
    static const QList<Rule> all = {
        {"core never includes a feature or the interface", QRegularExpression("^core/"),
         {"features/", "app/", "shared/"}},
        {"platform never includes core, a feature or the interface", QRegularExpression("^platform/"),
         {"core/", "features/", "app/", "shared/"}},
        {"the local data layer never includes the network layer",
         QRegularExpression("^core/database/|^features/[^/]+/data/[^/]*_local_datasource\\.[^/]+$"), {"core/network/"}},
    };
    return all;
}

// An include as a path relative to src/: "../x/y.h" is resolved against the including file's folder.
QString normalized(const QDir& src, const QString& file, const QString& include) {
    if (include.startsWith('.')) {
        const QString resolved = QDir::cleanPath(QFileInfo(file).dir().filePath(include));
        return src.relativeFilePath(resolved);
    }
    return QDir::cleanPath(include);
}

TEST(LayerRules, NoIncludeCrossesALayerTheWrongWay) {
    const QDir src(QStringLiteral(KRV_SOURCE_TREE "/src"));
    ASSERT_TRUE(QFileInfo::exists(src.filePath("core/di/service_locator.h"))) << qPrintable(src.path());

    static const QRegularExpression includeLine(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    int scanned = 0;
    QDirIterator it(src.path(), {"*.h", "*.hpp", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString relative = src.relativeFilePath(file);
        QList<const Rule*> applying;
        for (const Rule& rule : rules())
            if (rule.from.match(relative).hasMatch()) applying.append(&rule);
        ++scanned;
        if (applying.isEmpty()) continue;

        QFile in(file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << qPrintable(file);
        QTextStream text(&in);
        for (int line = 1; !text.atEnd(); ++line) {
            const auto m = includeLine.match(text.readLine());
            if (!m.hasMatch()) continue;
            const QString target = normalized(src, file, m.captured(1));
            for (const Rule* rule : applying)
                for (const QString& prefix : rule->banned)
                    if (target.startsWith(prefix))
                        ADD_FAILURE() << "src/" << qPrintable(relative) << ":" << line << ": #include \""
                                      << qPrintable(m.captured(1)) << "\" (" << rule->why << ")";
        }
    }
    EXPECT_GT(scanned, 100);
}

} // namespace
