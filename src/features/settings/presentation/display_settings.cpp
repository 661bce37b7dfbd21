/*
 * Holds the display preferences as plain numbers and flags that QML can bind to. setDependencies()
 * loads them together, either from the constructor or from componentComplete(); until then the
 * initial values of the fields show. Each setter changes its field and emits changed() before it
 * passes the value on, so the screen does not wait for storage. The language functions are static
 * and use none of this state.
 */
#include "features/settings/presentation/display_settings.h"

#include "core/services/visual_filter_service.h"
#include "core/theme/grid_size_preference.h"
#include "core/tmdb/spoiler_guard.h"
#include "core/utils/country_detector.h"
#include "l10n/locale_names.h"
#include "platform/log.h"
#include "platform/preferences_store.h"

#include <QHash>

namespace {

// The store is taken as a shared pointer by value, so the coroutine's frame keeps it alive during
// the save even if the section is destroyed. The caller drops the task, so an exception has to be
// caught here; after a failure the chosen size stays on screen and only the log tells of it.
QCoro::Task<> saveGrid(std::shared_ptr<PreferencesStore> preferences, GridSizePreference value) {
    try {
        co_await GridSizePreferences::save(*preferences, value);
    } catch (const std::exception& e) {
        klog::line(QStringLiteral("[SETTINGS] Grid size not stored: %1").arg(QString::fromUtf8(e.what())));
    }
}

} // namespace

DisplaySettings::DisplaySettings(QObject* parent) : QObject(parent) {}

DisplaySettings::DisplaySettings(Dependencies dependencies, QObject* parent) : QObject(parent) {
    setDependencies(std::move(dependencies));
}

void DisplaySettings::setDependencies(Dependencies dependencies) {
    // The store is required, because the loads below dereference it; the filter service may be
    // null.
    preferences_ = std::move(dependencies.preferences);
    visualFilters_ = std::move(dependencies.visualFilters);
    gridSize_ = int(GridSizePreferences::load(*preferences_));
    flags_ = CountryDetector::isEnabled(*preferences_);
    antiSpoiler_ = SpoilerGuard::isEnabled(preferences_.get());
    nightVision_ = visualFilters_ && visualFilters_->nightVisionEnabled();
    daltonian_ = visualFilters_ ? int(visualFilters_->daltonianMode()) : int(DaltonianMode::none);
    emit changed();
}

void DisplaySettings::componentComplete() {
    if (!preferences_) setDependencies(wiredDependencies<DisplaySettings>());
}

void DisplaySettings::setGridSize(int index) {
    // The index is checked before it is cast to the enum. An index out of range changes nothing
    // and emits nothing.
    if (index < int(GridSizePreference::micro) || index > int(GridSizePreference::large)) return;
    gridSize_ = index;
    emit changed();
    if (preferences_) saveGrid(preferences_, GridSizePreference(index));
}

void DisplaySettings::setFlagsEnabled(bool on) {
    flags_ = on;
    emit changed();
    if (preferences_) CountryDetector::setEnabled(*preferences_, on);
}

void DisplaySettings::setAntiSpoiler(bool on) {
    antiSpoiler_ = on;
    emit changed();
    SpoilerGuard::setEnabled(preferences_.get(), on);
}

void DisplaySettings::setNightVision(bool on) {
    nightVision_ = on;
    emit changed();
    if (visualFilters_) visualFilters_->setNightVision(on);
}

void DisplaySettings::setDaltonianMode(int index) {
    // The bound takes tritanopia as the highest mode: a mode added after it would be refused here
    // until the bound is moved.
    if (index < 0 || index > int(DaltonianMode::tritanopia)) return;
    daltonian_ = index;
    emit changed();
    if (visualFilters_) visualFilters_->setDaltonianMode(DaltonianMode(index));
}

QVariantList DisplaySettings::languages() {
    // Each language named in itself, so a reader finds their own whatever the interface shows.
    static const QHash<QString, std::pair<QString, QString>> names{
        {QStringLiteral("fr"), {QStringLiteral("🇫🇷"), QStringLiteral("Français")}},
        {QStringLiteral("en"), {QStringLiteral("🇬🇧"), QStringLiteral("English")}},
        {QStringLiteral("es"), {QStringLiteral("🇪🇸"), QStringLiteral("Español")}},
        {QStringLiteral("de"), {QStringLiteral("🇩🇪"), QStringLiteral("Deutsch")}},
        {QStringLiteral("it"), {QStringLiteral("🇮🇹"), QStringLiteral("Italiano")}},
        {QStringLiteral("pt"), {QStringLiteral("🇵🇹"), QStringLiteral("Português")}},
        {QStringLiteral("nl"), {QStringLiteral("🇳🇱"), QStringLiteral("Nederlands")}},
        {QStringLiteral("ru"), {QStringLiteral("🇷🇺"), QStringLiteral("Русский")}},
        {QStringLiteral("ar"), {QStringLiteral("🇸🇦"), QStringLiteral("العربية")}},
        {QStringLiteral("tr"), {QStringLiteral("🇹🇷"), QStringLiteral("Türkçe")}},
        {QStringLiteral("ja"), {QStringLiteral("🇯🇵"), QStringLiteral("日本語")}},
        {QStringLiteral("zh"), {QStringLiteral("🇨🇳"), QStringLiteral("中文")}},
    };
    // The rows follow the order of supportedLanguageCodes(), since a QHash has no order to rely
    // on.
    QVariantList list;
    for (const QString& code : supportedLanguageCodes()) {
        const auto it = names.constFind(code);
        // A supported code that the table lacks still gets a row, with no flag and the code as its
        // name: "xx" would be listed as "xx".
        const auto [flag, name] = it != names.constEnd() ? *it : std::pair<QString, QString>{QString(), code};
        list.append(QVariantMap{
            {QStringLiteral("code"), code}, {QStringLiteral("flag"), flag}, {QStringLiteral("name"), name}});
    }
    return list;
}

bool DisplaySettings::isLanguageOf(const QString& code, const QString& locale) {
    // An empty code is refused first, so it matches no locale, not even an empty one.
    return !code.isEmpty() && canonicalLanguageCode(code) == canonicalLanguageCode(locale);
}
