#include "shared/layouts/shell_controller.h"

#include "shared/layouts/shell_navigation.h"

#include <QVariantMap>

ShellController::ShellController(QObject* parent) : QObject(parent), services_(ShellServices::current()) {}

void ShellController::setLocation(const QString& value) {
    if (location_ != value) {
        const int before = selectedIndex();
        location_ = value;
        emit locationChanged();
        if (selectedIndex() != before) emit selectedIndexChanged();
    }
    // The router hands the shell a new child on every navigation, even to the same place.
    recordActivity();
}

void ShellController::setWindowWidth(double value) {
    if (width_ == value) return;
    const auto before = ShellNavigation::layoutFor(width_);
    const int selectedBefore = selectedIndex();
    width_ = value;
    emit windowWidthChanged();
    if (ShellNavigation::layoutFor(width_) != before) emit layoutChanged();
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

QVariantList ShellController::items() const {
    QVariantList list;
    for (const auto& item : ShellNavigation::items(ShellNavigation::layoutFor(width_))) {
        list.append(QVariantMap{{"icon", item.icon}, {"route", item.route}, {"labelKey", item.labelKey}});
    }
    return list;
}

int ShellController::selectedIndex() const {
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
    if (services_.recordActivity) services_.recordActivity();
}
