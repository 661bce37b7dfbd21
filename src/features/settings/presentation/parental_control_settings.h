#pragma once

#include "core/catalogue/category.h"
#include "features/settings/domain/category_sources.h"
#include "shared/widgets/pin_dialog_controller.h"
#include "shared/wiring.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class ParentalControl;

// The parental-control section's state: the switch with its PIN flows, the categories to lock (one
// row per id, sorted by name) and lock-now. Parental control itself is ParentalControl's; this only
// calls it. No PIN is kept here beyond the set-up flow that chooses it.
class ParentalControlSettings : public QAbstractListModel, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool sessionUnlocked READ sessionUnlocked NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    // Where the PIN dialog opens: the section's item.
    Q_PROPERTY(QObject* dialogContext READ dialogContext WRITE setDialogContext NOTIFY dialogContextChanged)
public:
    // Shows a PIN pad with a validator, a subtitle and a title; true once the validator accepted an entry.
    using PinPrompt = std::function<QCoro::Task<bool>(PinDialogController::Validator, QString, QString)>;
    enum Role { IdRole = Qt::UserRole + 1, NameRole, LockedRole };

    struct Dependencies {
        CategorySources sources;
        std::shared_ptr<ParentalControl> parental; // none: off, and it cannot be turned on
    };

    // The application's dependencies are taken once complete, the PIN pad opens over the section.
    explicit ParentalControlSettings(QObject* parent = nullptr);
    ParentalControlSettings(Dependencies dependencies, PinPrompt prompt, QObject* parent = nullptr);
    ~ParentalControlSettings() override;

    // Reads the switch and the locked categories, and loads the categories while parental control is on.
    void setDependencies(Dependencies dependencies);

    void classBegin() override {}
    void componentComplete() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool enabled() const { return enabled_; }
    bool loading() const { return loading_; }
    bool failed() const { return failed_; }
    bool busy() const { return busy_; }
    bool sessionUnlocked() const;
    QString subtitle() const;
    const QStringList& lockedIds() const { return locked_; }
    const QList<Category>& categories() const { return categories_; }
    QObject* dialogContext() const { return context_; }
    void setDialogContext(QObject* context);

    // The switch: on runs the PIN set-up, off asks the PIN. The switch follows only a completed flow.
    Q_INVOKABLE void requestEnabled(bool on);
    // Locking never asks; unlocking asks the PIN while the session is locked.
    Q_INVOKABLE void toggleCategory(const QString& id);
    Q_INVOKABLE void lockNow();
    Q_INVOKABLE void retry();

    // Merged by id (a later catalogue's category replaces an earlier one), sorted by the names' code units.
    static QList<Category> mergeCategories(const std::array<QList<Category>, 3>& lists);

Q_SIGNALS:
    void changed();
    void dialogContextChanged();
    // A snack bar: `tone` is "success", "error" or "locked".
    void notice(const QString& text, const QString& tone);

private:
    friend class ParentalSettingsFlows;
    void load();
    void setLocked(QStringList ids);
    void storeLocked(QStringList ids);

    CategorySources sources_;
    std::shared_ptr<ParentalControl> parental_;
    bool wired_ = false;
    PinPrompt prompt_;
    QPointer<QObject> context_;
    QList<Category> categories_;
    QStringList locked_;
    bool enabled_ = false;
    bool loading_ = false;
    bool failed_ = false;
    bool busy_ = false;
    int generation_ = 0;
};

template <>
ParentalControlSettings::Dependencies wiredDependencies<ParentalControlSettings>();
