#pragma once

#include "shared/wiring.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>

class PreferencesStore;

// The count of hidden categories and the keeper of "hidden_category_ids" for the category dialog:
// read once at creation, replaced by what the dialog hands back.
class HiddenCategoryManager : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QStringList hiddenIds READ hiddenIds NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
public:
    static constexpr auto kKey = "hidden_category_ids";

    struct Dependencies {
        std::shared_ptr<PreferencesStore> preferences;
    };

    explicit HiddenCategoryManager(QObject* parent = nullptr);
    HiddenCategoryManager(std::shared_ptr<PreferencesStore> preferences, QObject* parent = nullptr);

    // Reads the hidden ids from the store.
    void setDependencies(Dependencies dependencies);

    // In set order, each id once.
    QStringList hiddenIds() const { return hidden_; }
    QString subtitle() const;

    // The dialog's final set.
    Q_INVOKABLE void save(const QStringList& hiddenIds);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void changed();

private:
    std::shared_ptr<PreferencesStore> preferences_;
    QStringList hidden_;
};

template <>
HiddenCategoryManager::Dependencies wiredDependencies<HiddenCategoryManager>();
