/*
 * Registers the font files of one folder with Qt, checks which of the families the interface names
 * can then be found, and sets the application's default font. The check relies on the registration
 * done just before it. defaultFolder needs the application object, which knows where the
 * executable is.
 */
#include "platform/bundled_fonts.h"

#include "platform/log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>

QStringList BundledFonts::expectedFamilies() {
    return {QStringLiteral("Inter"),
            QStringLiteral("Nunito"),
            QStringLiteral("Roboto"),
            QStringLiteral("Poppins"),
            QStringLiteral("JetBrains Mono"),
            QStringLiteral("Press Start 2P"),
            QStringLiteral("Font Awesome 6 Free")};
}

QString BundledFonts::defaultFolder() { return QDir(QCoreApplication::applicationDirPath()).filePath("fonts"); }

QStringList BundledFonts::load(const QString& folder) {
    const QDir dir(folder);
    const auto files = dir.entryList({"*.ttf", "*.otf", "*.ttc"}, QDir::Files, QDir::Name);
    for (const auto& file : files) QFontDatabase::addApplicationFont(dir.filePath(file));

    // Asks Qt's font database rather than the list of files, so a family installed on the system
    // counts as present too.
    QStringList missing;
    for (const auto& family : expectedFamilies()) {
        if (!QFontDatabase::hasFamily(family)) missing << family;
    }
    if (!missing.isEmpty()) {
        klog::line(QStringLiteral("[MAIN] Fonts missing (%1) in %2; using %3 instead")
                       .arg(missing.join(QStringLiteral(", ")), QDir::toNativeSeparators(folder),
                            QString::fromLatin1(fallbackFamily)));
    }
    // The default font belongs to a graphical application; under a plain QCoreApplication the cast
    // gives null and this step is skipped.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QFont font = QGuiApplication::font();
        font.setFamily(familyOrFallback(QString::fromLatin1(fallbackFamily)));
        QGuiApplication::setFont(font);
    }
    return missing;
}

QString BundledFonts::familyOrFallback(const QString& family) {
    return QFontDatabase::hasFamily(family) ? family : QString::fromLatin1(fallbackFamily);
}
