/*
 * Derives the shell's layout, item lists and selection from the location and the window width.
 * Both setters compare derived values before and after the change, so a dependent signal fires
 * only when its value really moved, and then record activity.
 */
#include "shared/layouts/shell_controller.h"

#include "shared/layouts/shell_navigation.h"

ShellController::ShellController(QObject* parent)
    : QObject(parent),
      items_(GadgetListModel::of<ShellNavigation::Item>(this)),
      bottomItems_(GadgetListModel::of<ShellNavigation::Item>(this)) {
    fillItems();
}

void ShellController::setDependencies(Dependencies dependencies) {
    services_ = std::move(dependencies);
    wired_ = true;
}

void ShellController::setLocation(const QString& value) {
    if (location_ != value) {
        const int before = selectedIndex();
        location_ = value;
        emit locationChanged();
        // Going from "/live" to "/mosaic" changes the location but not the index, since both
        // belong to the live item.
        if (selectedIndex() != before) emit selectedIndexChanged();
    }
    // The router hands the shell a new child on every navigation, even to the same place.
    recordActivity();
}

void ShellController::setWindowWidth(double value) {
    if (width_ == value) return;
    const auto before = ShellNavigation::layoutFor(width_);
    // The same location can sit elsewhere in another layout: "/friends" is index 11 on desktop, 5
    // on tablet and 4 on phone.
    const int selectedBefore = selectedIndex();
    width_ = value;
    emit windowWidthChanged();
    if (ShellNavigation::layoutFor(width_) != before) {
        // The rows are replaced before layoutChanged, so its handlers already see the new lists.
        fillItems();
        emit layoutChanged();
    }
    if (selectedIndex() != selectedBefore) emit selectedIndexChanged();
    recordActivity();
}

QString ShellController::layoutName() const {
    switch (ShellNavigation::layoutFor(width_)) {
    case ShellNavigation::Layout::Desktop: return QStringLiteral("desktop");
    case ShellNavigation::Layout::Tablet: return QStringLiteral("tablet");
    case ShellNavigation::Layout::Phone: break;
    }
    return QStringLiteral("phone");
}

void ShellController::fillItems() {
    const auto layout = ShellNavigation::layoutFor(width_);
    const QList<ShellNavigation::Item>& all = ShellNavigation::items(layout);
    const qsizetype main =
        layout == ShellNavigation::Layout::Desktop ? ShellNavigation::desktopMainItemCount : all.size();
    // Both calls need main to lie within the list, so the desktop table must hold at least
    // desktopMainItemCount entries.
    items_->setRows(all.first(main));
    bottomItems_->setRows(all.sliced(main));
}

int ShellController::selectedIndex() const {
    // Counts over the whole layout list: on the desktop, an index of main or more points into
    // bottomItems, at index minus main.
    return ShellNavigation::selectedIndex(ShellNavigation::layoutFor(width_), location_);
}

bool ShellController::atRootTab() const { return ShellNavigation::isRootTab(location_); }

void ShellController::setSignedInAddress(const QString& value) {
    if (signedInAddress_ == value) return;
    signedInAddress_ = value;
    emit demoBannerChanged();
}

bool ShellController::demoBannerVisible() const { return signedInAddress_ == QLatin1String("demo://localhost"); }

void ShellController::recordActivity() {
    // Resolved once at most; an empty callback makes the record a no-op.
    if (!wired_) setDependencies(wiredDependencies<ShellController>());
    if (services_.recordActivity) services_.recordActivity();
}
