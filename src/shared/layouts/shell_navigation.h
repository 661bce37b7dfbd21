#pragma once

#include <QList>
#include <QObject>
#include <QString>

// One destination of the navigation bar, rail or sidebar.
struct ShellNavigationItem {
    Q_GADGET
    Q_PROPERTY(QString materialIcon MEMBER icon CONSTANT FINAL)
    Q_PROPERTY(QString route MEMBER route CONSTANT FINAL)
    Q_PROPERTY(QString labelKey MEMBER labelKey CONSTANT FINAL)
public:
    QString icon; // Material icon name
    QString route;
    QString labelKey; // getter of S
    bool operator==(const ShellNavigationItem&) const = default;
};

// The shell's fixed navigation: three layouts by window width, their items, and which item shows
// as selected for a location.
class ShellNavigation {
public:
    enum class Layout { Phone, Tablet, Desktop };

    using Item = ShellNavigationItem;

    static constexpr double desktopMinWidth = 1200;
    static constexpr double tabletMinWidth = 600;

    static Layout layoutFor(double logicalWidth);
    // Desktop: the 12 main items then the 3 bottom items (indices 12 to 14).
    static const QList<Item>& items(Layout layout);
    static constexpr int desktopMainItemCount = 12;

    // The location whose item a page is shown under: its own, or the owning screen's for a page
    // without an item (the mosaic under live TV, the activity log under the history).
    static QString sectionOf(const QString& location);
    // The first item whose route is a prefix of the location's section; 0 (home) when none is.
    static int selectedIndex(Layout layout, const QString& location);
    // Top-level locations where back asks to quit; exact match only.
    static bool isRootTab(const QString& location);
};
