#pragma once

#include "core/catalogue/channel.h"
#include "shared/wiring.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class ChannelListModel;
class PreferencesStore;

// The organiser's working list: the given channels in the saved order ("channel_order"), the moves of
// the drag, and the save that replaces the stored order. Leaving without saving keeps the stored one.
class ChannelPickerController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The channels to order (a list of channels, as the live screen hands them over).
    Q_PROPERTY(QVariant channels READ channelsValue WRITE setChannelsValue NOTIFY channelsChanged)
    Q_PROPERTY(ChannelListModel* model READ model CONSTANT)
    Q_PROPERTY(bool canSave READ canSave NOTIFY canSaveChanged)
public:
    static constexpr auto kOrderKey = "channel_order";
    static constexpr int kUnsavedPosition = 9999;

    struct Dependencies {
        // Where the order is kept; null: nothing is read or saved.
        std::shared_ptr<PreferencesStore> preferences;
    };

    explicit ChannelPickerController(QObject* parent = nullptr);
    ~ChannelPickerController() override;

    // Tests hand in their own; one made by QML asks for them when it first reads the order.
    void setDependencies(Dependencies dependencies);

    // The channels in the stored order: saved ones by their position, the others after them. A stored
    // text that is not a JSON array of texts leaves the given order.
    static QList<Channel> ordered(const QList<Channel>& channels, const std::optional<QString>& stored);

    QVariant channelsValue() const;
    void setChannelsValue(const QVariant& value);
    void setChannels(const QList<Channel>& channels);
    ChannelListModel* model() const { return model_; }
    bool canSave() const { return changed_; }
    QStringList ids() const;

    // A drag from `from` to `to`, `to` counted in the list before the row leaves it.
    Q_INVOKABLE void move(int from, int to);
    Q_INVOKABLE void save();

Q_SIGNALS:
    void channelsChanged();
    void canSaveChanged();
    void notice(const QString& text, const QString& kind, int durationMs);

private:
    std::shared_ptr<PreferencesStore> preferences();
    void setChanged(bool changed);

    std::shared_ptr<PreferencesStore> preferences_;
    bool hasDependencies_ = false;
    QList<Channel> input_;
    ChannelListModel* model_;
    bool changed_ = false;
};

template <>
ChannelPickerController::Dependencies wiredDependencies<ChannelPickerController>();
