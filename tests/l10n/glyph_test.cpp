// Every text of every catalogue can be drawn with the interface font and the system's fallback fonts:
// a character no installed font covers would show as an empty box (Arabic, Chinese and Japanese need
// the Noto fonts that scripts/setup installs).

#include <gtest/gtest.h>

#include <QFile>
#include <QFont>
#include <QGlyphRun>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextLayout>

TEST(CatalogueGlyphs, EveryTextIsDrawnWithoutMissingGlyphs) {
    const QStringList languages = {"ar", "de", "en", "es", "fr", "it", "ja", "nl", "pt", "ru", "tr", "zh"};
    QFont font(QStringLiteral("Inter"));
    font.setPixelSize(16);
    for (const QString& language : languages) {
        QFile file(QStringLiteral(":/l10n/i18n/%1.json").arg(language));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << language.toStdString();
        const QJsonObject texts = QJsonDocument::fromJson(file.readAll()).object();
        ASSERT_FALSE(texts.isEmpty());
        for (auto it = texts.begin(); it != texts.end(); ++it) {
            QString text = it.value().toString();
            text.replace(QLatin1Char('\n'), QLatin1Char(' '));
            QTextLayout layout(text, font);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            for (const QGlyphRun& run : layout.glyphRuns()) {
                for (quint32 glyph : run.glyphIndexes()) {
                    EXPECT_NE(glyph, 0u) << language.toStdString() << " " << it.key().toStdString() << " in "
                                         << run.rawFont().familyName().toStdString();
                }
            }
        }
    }
}
