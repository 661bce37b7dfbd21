#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

class PreferencesStore;

// The regions whose categories come first, in the order the user chose them. Read once at creation;
// each tap shows at once and writes the whole list.
class RegionPicker : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // One entry per region in table order: { code, label, selected }.
    Q_PROPERTY(QVariantList regions READ regions NOTIFY changed)
public:
    static constexpr auto kKey = "preferred_regions";

    explicit RegionPicker(QObject* parent = nullptr);
    RegionPicker(std::shared_ptr<PreferencesStore> preferences, QObject* parent = nullptr);

    QVariantList regions() const;
    const QStringList& selected() const { return selected_; }
    // The chip text: code, a middle dot and the region's own name.
    static QString chipLabel(const QString& code);

    Q_INVOKABLE void toggle(const QString& code);

Q_SIGNALS:
    void changed();

private:
    std::shared_ptr<PreferencesStore> preferences_;
    QStringList selected_;
};
