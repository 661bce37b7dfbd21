/*
 * Supplies the about block's texts, licence list and TMDB flag through static functions that keep
 * no state of their own.
 */
#include "features/settings/presentation/about_info.h"

#include "core/tmdb/tmdb_datasource.h"
#include "core/utils/app_version.h"
#include "platform/deployment_config.h"

QString AboutInfo::appVersion() { return QString::fromLatin1(kAppVersion); }

QString AboutInfo::tagline() { return QStringLiteral("IPTV video streaming player"); }

// MpvPlayer is our binding over libmpv's client and render API.
QString AboutInfo::videoEngine() { return QStringLiteral("libmpv (MpvPlayer)"); }

QList<ComponentLicence> AboutInfo::licences() {
    // The loop below appends the entries as they stand, so the order of this table is the order on
    // screen.
    static const std::pair<const char*, const char*> components[] = {
        {"Qt 6 (Core, Gui, Network, Quick, Quick Controls, Concurrent, Shader Tools, 5Compat)", "LGPL-3.0-only"},
        {"QCoro", "MIT"},
        {"libmpv", "GPL-2.0-or-later"},
        {"FFmpeg", "GPL-2.0-or-later"},
        {"SQLite", "Public domain"},
        {"QtKeychain", "BSD-3-Clause"},
        {"ICU", "Unicode-3.0"},
        {"Protocol Buffers", "BSD-3-Clause"},
        {"OpenSSL", "Apache-2.0"},
        {"Inter", "OFL-1.1"},
        {"Roboto", "Apache-2.0"},
        {"Nunito", "OFL-1.1"},
        {"Poppins", "OFL-1.1"},
        {"JetBrains Mono", "OFL-1.1"},
        {"Press Start 2P", "OFL-1.1"},
        {"Noto Color Emoji", "OFL-1.1"},
        {"Material Icons", "Apache-2.0"},
        {"Font Awesome Free", "OFL-1.1 (fonts), CC-BY-4.0 (icons)"},
    };
    QList<ComponentLicence> list;
    // The list is built anew at each call, so a caller may change its copy without touching the
    // table.
    for (const auto& [name, licence] : components) list.append({QString::fromUtf8(name), QString::fromUtf8(licence)});
    return list;
}

// Evaluated at each call, but the property is CONSTANT: QML is not told if the answer changes
// later.
bool AboutInfo::tmdbAvailable() { return TmdbDatasource::isConfiguredBy(DeploymentConfig::current()); }
