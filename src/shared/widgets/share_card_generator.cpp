/*
 * Turns an achievement or a player's figures into a shared picture with its text. Each public
 * share method gathers a property map, a file stem, a subject and a text, and passes them to
 * share(), which renders the card, encodes it and calls the share sheet. The property and text
 * builders are static and depend only on their arguments, so they can be checked without an engine
 * or a sheet. The free functions at the end word a failure and pick a category's icon.
 */
#include "shared/widgets/share_card_generator.h"

#include "core/errors/failure_text.h"
#include "platform/share_sheet.h"
#include "shared/widgets/qml_card_renderer.h"

namespace {

// QML receives the colours as a list of variants, which it can index like an array.
QVariantList variantColors(const QList<QColor>& colors) {
    QVariantList list;
    for (const QColor& c : colors) list << c;
    return list;
}

// Icon code points may lie above the 16-bit range, so the conversion goes through UCS-4, which
// yields a surrogate pair when needed. Code point 0 means no icon and gives an empty string.
QString iconText(char32_t codePoint) { return codePoint ? QString::fromUcs4(&codePoint, 1) : QString(); }

QString invitation(const QString& webHost) {
    return webHost.isEmpty() ? QString() : QStringLiteral("\n\nRejoins-moi sur Korvalune — ") + webHost;
}

} // namespace

// The engine is kept by reference, so it must outlive the generator.
ShareCardGenerator::ShareCardGenerator(QQmlEngine& engine, std::shared_ptr<ShareSheet> sheet, QString webHost)
    : engine_(engine), sheet_(std::move(sheet)), webHost_(std::move(webHost)) {}

QList<QColor> ShareCardGenerator::achievementCardColors(const Achievement& achievement) {
    if (achievement.gradient.size() >= 2) {
        QList<QColor> colors;
        // The gradient's numbers are ARGB and fromRgba keeps their alpha; fromRgb would make each
        // colour opaque.
        for (quint32 argb : achievement.gradient) colors << QColor::fromRgba(argb);
        return colors;
    }
    QColor faded = achievement.mainColor();
    faded.setAlphaF(0.5f);
    return {achievement.mainColor(), faded};
}

QString ShareCardGenerator::achievementText(const Achievement& achievement, const QString& webHost) {
    return QStringLiteral("🏆 ") + achievement.title + QStringLiteral(" — ") + achievement.description +
           invitation(webHost);
}

// Rank "Or", class "Mage", level 5 and a streak of 3 read "🎮 Or Mage · Level 5 · 🔥 3 days",
// followed by the invitation if there is a host.
QString ShareCardGenerator::profileText(const PlayerShareCardValues& v, const QString& webHost) {
    return QStringLiteral("🎮 %1 %2 · Level %3 · 🔥 %4 days")
               .arg(v.rankName, v.className)
               .arg(v.level)
               .arg(v.streakDays) +
           invitation(webHost);
}

// The keys are the names of the properties set on the card element when it is created, so a rename
// here must go with one in the QML element. The same holds for the profile card's map.
QVariantMap ShareCardGenerator::achievementCardProperties(const Achievement& achievement, const QString& webHost) {
    return {{QStringLiteral("achievement"), QVariant::fromValue(achievement)},
            {QStringLiteral("cardColors"), variantColors(achievementCardColors(achievement))},
            {QStringLiteral("categoryLabel"), achievementCategoryLabel(achievement.category)},
            {QStringLiteral("categoryIcon"), achievementCategoryIconName(achievement.category)},
            {QStringLiteral("webHost"), webHost}};
}

QVariantMap ShareCardGenerator::profileCardProperties(const PlayerShareCardValues& v, const QString& webHost) {
    return {{QStringLiteral("name"), v.name},
            {QStringLiteral("className"), v.className},
            {QStringLiteral("rankName"), v.rankName},
            {QStringLiteral("classIcon"), iconText(v.classIcon)},
            {QStringLiteral("classColors"), variantColors(v.classColors)},
            {QStringLiteral("levelNumber"), v.level},
            {QStringLiteral("xpInLevel"), v.xpInLevel},
            {QStringLiteral("xpPerLevel"), kXpPerLevel},
            {QStringLiteral("streakCount"), v.streakDays},
            {QStringLiteral("trophiesUnlocked"), v.trophiesUnlocked},
            {QStringLiteral("trophiesTotal"), v.trophiesTotal},
            {QStringLiteral("emoji"), QStringLiteral("🎬")},
            {QStringLiteral("avatarColors"), variantColors(v.avatarColors)},
            {QStringLiteral("webHost"), webHost}};
}

QString ShareCardGenerator::shareAchievement(const Achievement& achievement) {
    return share(QStringLiteral("AchievementShareCard"), achievementCardProperties(achievement, webHost_),
                 QStringLiteral("korvalune_achievement"), QStringLiteral("Trophée Korvalune débloqué !"),
                 achievementText(achievement, webHost_));
}

QString ShareCardGenerator::shareProfileCard(const PlayerShareCardValues& values) {
    return share(QStringLiteral("ShareCard"), profileCardProperties(values, webHost_),
                 QStringLiteral("korvalune_profile_card"), QStringLiteral("Mon profil Korvalune"),
                 profileText(values, webHost_));
}

// An empty result from either the rendering or the encoding ends here, before the sheet is called.
// What the sheet throws is not caught, so it reaches the screen, which can word it with
// shareFailureText().
QString ShareCardGenerator::share(const QString& typeName, const QVariantMap& properties, const QString& stem,
                                  const QString& subject, const QString& text) {
    // The card and its picture are released before the share sheet runs, so a failure there leaves nothing behind.
    QByteArray png = encodePng(renderQmlCard(engine_, typeName, properties, kCardSize, kPixelRatio));
    if (png.isEmpty()) return {};
    return sheet_->sharePng(png, stem, subject, text);
}

// Rethrowing is how the type behind an exception_ptr is found. The pointer must not be null, as
// std::rethrow_exception requires, so call this with a caught exception.
QString shareFailureText(const QString& where, std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ShareFailure& e) { return QString::fromUtf8(e.what()); } catch (...) {
        return shownFailureText(where, error);
    }
}

// Without a default label, compilers can warn when a new category is not listed; the return after
// the switch serves values outside the enumeration.
QString achievementCategoryIconName(AchievementCategory category) {
    switch (category) {
    case AchievementCategory::watching: return QStringLiteral("play_circle_outline");
    case AchievementCategory::marathon: return QStringLiteral("local_fire_department");
    case AchievementCategory::explorer: return QStringLiteral("explore");
    case AchievementCategory::genre: return QStringLiteral("movie_filter");
    case AchievementCategory::social: return QStringLiteral("people");
    case AchievementCategory::collector: return QStringLiteral("collections_bookmark");
    case AchievementCategory::special: return QStringLiteral("auto_awesome");
    case AchievementCategory::easterEgg: return QStringLiteral("egg");
    }
    return QStringLiteral("emoji_events");
}
