#pragma once

#include <QString>
#include <QStringList>

// The fonts shipped beside the app (prepared at set-up, never downloaded at run time).
class BundledFonts {
public:
    static constexpr const char* fallbackFamily = "Inter";

    // The families the interface asks for by name.
    static QStringList expectedFamilies();

    // "fonts" beside the executable.
    static QString defaultFolder();

    // Registers every font file of `folder` with the application and makes the fallback family the
    // application's font. Missing families (or a missing folder) give one "[MAIN]" line; start-up goes on.
    // Returns the families that are missing.
    static QStringList load(const QString& folder);

    // `family` when it is available, else the fallback family.
    static QString familyOrFallback(const QString& family);
};
