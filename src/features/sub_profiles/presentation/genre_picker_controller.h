#pragma once

#include "shared/wiring.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

class AchievementTracker;

// The genre picker's choice: the 16 genres of the matcher, each with its label and icon, and the
// chosen ids in the order they were chosen (the initial ones first).
class GenrePickerController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList initialGenres READ chosen WRITE setInitialGenres NOTIFY chosenChanged)
    Q_PROPERTY(QStringList chosen READ chosen NOTIFY chosenChanged)
    // One map per genre in display order: id, label, icon (a Material icon name).
    Q_PROPERTY(QVariantList genres READ genres CONSTANT)
public:
    struct Choice {
        QString id;
        QString label;
        QString icon;
    };
    static const std::vector<Choice>& choices();

    using QObject::QObject;
    ~GenrePickerController() override;

    struct Dependencies {
        std::shared_ptr<AchievementTracker> achievements;
    };

    // Tests inject it; a picker made by QML takes the application's when the choice is confirmed.
    void setDependencies(Dependencies dependencies) { achievements_ = std::move(dependencies.achievements); }

    void setInitialGenres(const QStringList& ids);
    QStringList chosen() const { return chosen_; }
    QVariantList genres() const;

    // Adds the genre at the end of the choice, or takes it out.
    Q_INVOKABLE void toggle(const QString& id);
    Q_INVOKABLE bool isChosen(const QString& id) const { return chosen_.contains(id); }
    // The choice is handed back (OK): choosing at least one genre is an achievement.
    Q_INVOKABLE void confirm();

Q_SIGNALS:
    void chosenChanged();

private:
    QStringList chosen_;
    std::shared_ptr<AchievementTracker> achievements_;
};

template <>
GenrePickerController::Dependencies wiredDependencies<GenrePickerController>();
