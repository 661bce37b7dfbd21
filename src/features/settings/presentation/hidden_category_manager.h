#pragma once

#include "shared/wiring.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class PreferencesStore;

// The count of the active profile's hidden categories and their keeper for the category dialog: read once
// at creation, replaced by what the dialog hands back, which goes to the profile they were read from.
class HiddenCategoryManager : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QStringList hiddenIds READ hiddenIds NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
public:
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
    std::optional<qint64> profile_;
    QStringList hidden_;
};

template <>
HiddenCategoryManager::Dependencies wiredDependencies<HiddenCategoryManager>();
