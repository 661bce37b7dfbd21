#pragma once

#include "shared/models/gadget_list_model.h"
#include "shared/wiring.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>

class PreferencesStore;

// One chip of the picker.
struct RegionChoice {
    Q_GADGET
    Q_PROPERTY(QString code MEMBER code CONSTANT FINAL)
    Q_PROPERTY(QString chipText MEMBER chipText CONSTANT FINAL)
    Q_PROPERTY(bool selected MEMBER selected CONSTANT FINAL)
public:
    QString code;
    QString chipText;
    bool selected = false;
    bool operator==(const RegionChoice&) const = default;
};

// The regions whose categories come first, in the order the user chose them. Read once at creation;
// each tap shows at once and writes the whole list.
class RegionPicker : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // One RegionChoice per region in table order.
    Q_PROPERTY(GadgetListModel* regions READ regions CONSTANT FINAL)
public:
    static constexpr auto kKey = "preferred_regions";

    struct Dependencies {
        std::shared_ptr<PreferencesStore> preferences;
    };

    explicit RegionPicker(QObject* parent = nullptr);
    RegionPicker(std::shared_ptr<PreferencesStore> preferences, QObject* parent = nullptr);

    // Reads the chosen regions from the store.
    void setDependencies(Dependencies dependencies);

    GadgetListModel* regions() const { return regions_; }
    const QStringList& selected() const { return selected_; }
    // The chip text: code, a middle dot and the region's own name.
    static QString chipLabel(const QString& code);

    Q_INVOKABLE void toggle(const QString& code);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void changed();

private:
    void fillRegions();

    std::shared_ptr<PreferencesStore> preferences_;
    QStringList selected_;
    GadgetListModel* regions_ = GadgetListModel::of<RegionChoice>(this);
};

template <>
RegionPicker::Dependencies wiredDependencies<RegionPicker>();
