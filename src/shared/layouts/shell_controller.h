#pragma once

#include "shared/layouts/shell_services.h"
#include "shared/models/gadget_list_model.h"
#include "shared/wiring.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The shell's rules for QML: layout by width, the items of that layout and the selected one, whether
// back asks to quit here, the demo banner, and one activity record per rebuild (every navigation and
// every resize).
class ShellController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString location READ location WRITE setLocation NOTIFY locationChanged)
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY windowWidthChanged)
    Q_PROPERTY(QString layout READ layoutName NOTIFY layoutChanged)
    // The layout's destinations; on the desktop the sidebar's main list, the others being `bottomItems`.
    Q_PROPERTY(GadgetListModel* items READ items CONSTANT FINAL)
    // The desktop sidebar's destinations at its foot (empty in the other layouts).
    Q_PROPERTY(GadgetListModel* bottomItems READ bottomItems CONSTANT FINAL)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(bool atRootTab READ atRootTab NOTIFY locationChanged)
    // Address of the signed-in provider profile, empty when nobody is signed in.
    Q_PROPERTY(QString signedInAddress READ signedInAddress WRITE setSignedInAddress NOTIFY demoBannerChanged)
    Q_PROPERTY(bool demoBannerVisible READ demoBannerVisible NOTIFY demoBannerChanged)
public:
    using Dependencies = ShellServices;

    explicit ShellController(QObject* parent = nullptr);
    // One made by QML asks for them at its first activity record.
    void setDependencies(Dependencies dependencies);

    QString location() const { return location_; }
    void setLocation(const QString& value);
    double windowWidth() const { return width_; }
    void setWindowWidth(double value);

    QString layoutName() const; // "desktop", "tablet", "phone"
    GadgetListModel* items() const { return items_; }
    GadgetListModel* bottomItems() const { return bottomItems_; }
    int selectedIndex() const;
    bool atRootTab() const;
    QString signedInAddress() const { return signedInAddress_; }
    void setSignedInAddress(const QString& value);
    bool demoBannerVisible() const;

    // A rebuild for another reason (theme, language).
    Q_INVOKABLE void recordActivity();

Q_SIGNALS:
    void locationChanged();
    void windowWidthChanged();
    void layoutChanged();
    void selectedIndexChanged();
    void demoBannerChanged();

private:
    void fillItems();

    ShellServices services_;
    bool wired_ = false;
    GadgetListModel* items_;
    GadgetListModel* bottomItems_;
    QString location_;
    double width_ = 0;
    QString signedInAddress_;
};

template <>
ShellController::Dependencies wiredDependencies<ShellController>();
