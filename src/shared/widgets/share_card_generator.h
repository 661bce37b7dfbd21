#pragma once

#include "core/gamification/achievement.h"

#include <QColor>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include <exception>
#include <memory>

class QQmlEngine;
class ShareSheet;

// The Material icon, by its ligature name, of an achievement category (the name the installed icon font knows).
QString achievementCategoryIconName(AchievementCategory category);

// What a screen says of a failed share: the share sheet's own refusal as it stands, anything else its kind of
// failure in the user's language, its detail logged under `where`.
QString shareFailureText(const QString& where, std::exception_ptr error);

// The figures of the player card.
struct PlayerShareCardValues {
    QString name;
    QString className;
    QString rankName;
    char32_t classIcon = 0; // Font Awesome solid
    QList<QColor> classColors;
    int level = 1;
    int xpInLevel = 0;
    int streakDays = 0;
    int trophiesUnlocked = 0;
    int trophiesTotal = 0;
    QList<QColor> avatarColors;
};

// Draws a share card into a PNG (400 x 560 at ratio 2: 800 x 1120) and hands it to the share sheet with
// its subject and text. The card is drawn off screen and gone before the picture is handed over; a
// failure of the share sheet reaches the caller.
class ShareCardGenerator {
public:
    static constexpr int kXpPerLevel = 300;
    static constexpr qreal kPixelRatio = 2;
    static inline const QSizeF kCardSize{400, 560};

    // `webHost` is the product's web host (empty: the invitation lines are left out).
    ShareCardGenerator(QQmlEngine& engine, std::shared_ptr<ShareSheet> sheet, QString webHost);

    // The saved picture's path; empty when no picture could be drawn (nothing is shared then).
    QString shareAchievement(const Achievement& achievement);
    QString shareProfileCard(const PlayerShareCardValues& values);

    // The colours an achievement's card is lit with: its gradient when it has two colours or more,
    // else its colour and that colour at half opacity.
    static QList<QColor> achievementCardColors(const Achievement& achievement);
    static QString achievementText(const Achievement& achievement, const QString& webHost);
    static QString profileText(const PlayerShareCardValues& values, const QString& webHost);
    static QVariantMap achievementCardProperties(const Achievement& achievement, const QString& webHost);
    static QVariantMap profileCardProperties(const PlayerShareCardValues& values, const QString& webHost);

private:
    QString share(const QString& typeName, const QVariantMap& properties, const QString& stem, const QString& subject,
                  const QString& text);

    QQmlEngine& engine_;
    std::shared_ptr<ShareSheet> sheet_;
    QString webHost_;
};
