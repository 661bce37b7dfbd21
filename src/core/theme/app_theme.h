/*
 * Holds a whole theme as one plain value that C++ can copy and compare and QML can read by
 * property name. The static builder fills it in one go from the mode, accent and family; nothing
 * here updates itself afterwards, so a changed choice means building a new value and handing that
 * over. Each property is bound straight to the data member of the same name, so the property list
 * and the members must be kept in step.
 */
#pragma once

#include "core/theme/text_style.h"

#include <QColor>
#include <QMetaType>
#include <QString>

#include "core/theme/app_theme_mode.h"

// The toolkit theme of the current choices: colour scheme, text theme, focus indications and the
// settings of the standard controls. The QML style of the root view reads it.
struct AppTheme {
    // A gadget gives QML access to the properties without the cost or identity of a QObject, but
    // it has no signals, so a change can only be announced by whoever holds the theme. The macro
    // ends in a private section, which is why public is stated again after the properties.
    Q_GADGET
    Q_PROPERTY(bool isLight MEMBER isLight)
    Q_PROPERTY(QString fontFamily MEMBER fontFamily)
    Q_PROPERTY(QColor primary MEMBER primary)
    Q_PROPERTY(QColor onPrimary MEMBER onPrimary)
    Q_PROPERTY(QColor secondary MEMBER secondary)
    Q_PROPERTY(QColor error MEMBER error)
    Q_PROPERTY(QColor background MEMBER background)
    Q_PROPERTY(QColor surface MEMBER surface)
    Q_PROPERTY(QColor onSurface MEMBER onSurface)
    Q_PROPERTY(QColor surfaceContainerHighest MEMBER surfaceContainerHighest)
    Q_PROPERTY(QColor textSecondary MEMBER textSecondary)
    Q_PROPERTY(QColor focusColor MEMBER focusColor)
    Q_PROPERTY(QColor hoverColor MEMBER hoverColor)
    Q_PROPERTY(QColor highlightColor MEMBER highlightColor)
    Q_PROPERTY(QColor cardBorderColor MEMBER cardBorderColor)
    Q_PROPERTY(double cardBorderWidth MEMBER cardBorderWidth)
    Q_PROPERTY(int cardElevation MEMBER cardElevation)
    Q_PROPERTY(QColor inputFill MEMBER inputFill)
    Q_PROPERTY(QColor inputBorderColor MEMBER inputBorderColor)
    Q_PROPERTY(double inputBorderWidth MEMBER inputBorderWidth)
    Q_PROPERTY(QColor outlinedText MEMBER outlinedText)
    Q_PROPERTY(QColor outlinedBorder MEMBER outlinedBorder)
    Q_PROPERTY(QColor chipBorderColor MEMBER chipBorderColor)
    Q_PROPERTY(double chipBorderWidth MEMBER chipBorderWidth)
    Q_PROPERTY(QColor chipSelected MEMBER chipSelected)
    Q_PROPERTY(QColor dividerColor MEMBER dividerColor)
    Q_PROPERTY(QColor snackBackground MEMBER snackBackground)
    Q_PROPERTY(QColor snackText MEMBER snackText)
    Q_PROPERTY(QColor dialogBorderColor MEMBER dialogBorderColor)
    Q_PROPERTY(double dialogBorderWidth MEMBER dialogBorderWidth)
    Q_PROPERTY(QColor switchThumbOff MEMBER switchThumbOff)
    Q_PROPERTY(QColor switchTrackOff MEMBER switchTrackOff)
    Q_PROPERTY(QColor switchTrackOn MEMBER switchTrackOn)
    Q_PROPERTY(QColor tooltipBackground MEMBER tooltipBackground)
    Q_PROPERTY(QColor listTileSelected MEMBER listTileSelected)
    Q_PROPERTY(TextStyle displayLarge MEMBER displayLarge)
    Q_PROPERTY(TextStyle headlineMedium MEMBER headlineMedium)
    Q_PROPERTY(TextStyle titleLarge MEMBER titleLarge)
    Q_PROPERTY(TextStyle titleMedium MEMBER titleMedium)
    Q_PROPERTY(TextStyle bodyLarge MEMBER bodyLarge)
    Q_PROPERTY(TextStyle bodyMedium MEMBER bodyMedium)
    Q_PROPERTY(TextStyle labelLarge MEMBER labelLarge)
    Q_PROPERTY(TextStyle bodySmall MEMBER bodySmall)
    Q_PROPERTY(TextStyle labelMedium MEMBER labelMedium)
    Q_PROPERTY(TextStyle appBarTitle MEMBER appBarTitle)
    Q_PROPERTY(TextStyle dialogTitle MEMBER dialogTitle)
    Q_PROPERTY(TextStyle dialogContent MEMBER dialogContent)

public:
    // The accent is used as given for primary and, with its alpha replaced, for the focus, hover
    // and selection tints.
    static AppTheme build(AppThemeMode mode, QColor accent, const QString& fontFamily);

    // Numbers and flags carry initialisers because a default-constructed theme would otherwise
    // hold indeterminate values and comparing it would be undefined.
    bool isLight = false;
    QString fontFamily;
    // Colours start out as invalid QColors until the builder assigns them.
    QColor primary, onPrimary, secondary, error;
    QColor background, surface, onSurface, surfaceContainerHighest, textSecondary;
    QColor focusColor, hoverColor, highlightColor;
    QColor cardBorderColor;
    // Widths are fractional because the light theme uses 0.5; zero means no border.
    double cardBorderWidth = 0;
    int cardElevation = 0;
    QColor inputFill, inputBorderColor;
    double inputBorderWidth = 0;
    QColor outlinedText, outlinedBorder;
    QColor chipBorderColor;
    double chipBorderWidth = 0;
    QColor chipSelected, dividerColor, snackBackground, snackText;
    QColor dialogBorderColor;
    double dialogBorderWidth = 0;
    QColor switchThumbOff, switchTrackOff, switchTrackOn, tooltipBackground, listTileSelected;
    TextStyle displayLarge, headlineMedium, titleLarge, titleMedium, bodyLarge, bodyMedium, labelLarge, bodySmall,
        labelMedium, appBarTitle, dialogTitle, dialogContent;

    // Compares member by member, text styles included, so two themes built from equal inputs are
    // equal. Every member type must itself be comparable.
    bool operator==(const AppTheme&) const = default;
};
// Lets the theme travel inside a QVariant; it has to follow the complete type, at global scope.
Q_DECLARE_METATYPE(AppTheme)
