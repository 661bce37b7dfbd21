/*
 * Keeps a working order of channels apart from the stored one. Incoming channels are sorted by the
 * stored ids and put in the list model; a move changes only the model's rows, and a save writes
 * their ids back as a JSON array. A changed flag, cleared by a new list or a save, decides whether
 * saving does anything.
 */
#include "features/live/presentation/channel_picker_controller.h"

#include "features/live/presentation/channel_list_model.h"
#include "l10n/s.h"
#include "platform/preferences_store.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

ChannelPickerController::ChannelPickerController(QObject* parent)
    : QObject(parent), model_(new ChannelListModel(this)) {}

ChannelPickerController::~ChannelPickerController() = default;

void ChannelPickerController::setDependencies(Dependencies dependencies) {
    preferences_ = std::move(dependencies.preferences);
    hasDependencies_ = true;
}

std::shared_ptr<PreferencesStore> ChannelPickerController::preferences() {
    // The flag is tested rather than the pointer, because a null store is a valid dependency and
    // must not trigger the wiring again.
    if (!hasDependencies_) setDependencies(wiredDependencies<ChannelPickerController>());
    return preferences_;
}

QList<Channel> ChannelPickerController::ordered(const QList<Channel>& channels, const std::optional<QString>& stored) {
    if (!stored) return channels;
    const QJsonDocument doc = QJsonDocument::fromJson(stored->toUtf8());
    if (!doc.isArray()) return channels;
    QHash<QString, int> position;
    const QJsonArray array = doc.array();
    for (int i = 0; i < array.size(); ++i) {
        if (!array[i].isString()) return channels;
        position.insert(array[i].toString(), i); // a repeated id keeps its last position
    }
    QList<Channel> out = channels;
    // Ids missing from the stored order all get 9999, so the sort must be stable to keep them in
    // their given order. With ["c","a"] stored, channels a, b, c have positions 1, 9999, 0 and
    // come out as c, a, b.
    std::stable_sort(out.begin(), out.end(), [&position](const Channel& a, const Channel& b) {
        return position.value(a.id, kUnsavedPosition) < position.value(b.id, kUnsavedPosition);
    });
    return out;
}

QVariant ChannelPickerController::channelsValue() const { return QVariant::fromValue(input_); }

void ChannelPickerController::setChannelsValue(const QVariant& value) {
    // A value that does not convert to a channel list empties the picker.
    setChannels(value.canConvert<QList<Channel>>() ? value.value<QList<Channel>>() : QList<Channel>{});
}

void ChannelPickerController::setChannels(const QList<Channel>& channels) {
    input_ = channels;
    const auto prefs = preferences();
    model_->setChannels({});
    model_->setChannels(ordered(channels, prefs ? prefs->getString(QString::fromLatin1(kOrderKey)) : std::nullopt));
    setChanged(false);
    Q_EMIT channelsChanged();
}

QStringList ChannelPickerController::ids() const {
    QStringList out;
    for (const Channel& c : model_->channels()) out << c.id;
    return out;
}

void ChannelPickerController::move(int from, int to) {
    const int n = model_->count();
    // The target may equal the row count, meaning the gap after the last row: with three rows, 0
    // to 3 moves the first to the end.
    if (from < 0 || from >= n || to < 0 || to > n) return;
    model_->moveRows({}, from, 1, {}, to);
    // Any move counts, even one that puts a row back where it was.
    setChanged(true);
}

void ChannelPickerController::save() {
    if (!changed_) return;
    QJsonArray array;
    for (const QString& id : ids()) array.append(id);
    if (const auto prefs = preferences())
        prefs->setString(QString::fromLatin1(kOrderKey),
                         QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)));
    setChanged(false);
    Q_EMIT notice(S::of()->orderSaved(), QStringLiteral("success"), 1000);
}

void ChannelPickerController::setChanged(bool changed) {
    if (changed_ == changed) return;
    changed_ = changed;
    Q_EMIT canSaveChanged();
}
