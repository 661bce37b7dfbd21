/*
 * Holds the preferences as a map in memory, backed by one JSON file. The constructor loads the
 * file, the getters read the map alone, and the setters change the map and then rewrite the whole
 * file through persist(). encode() and decode() translate between a value and a small object with
 * a type tag "t" and the value "v". The typed getters return nothing both for a missing key and
 * for a value of another type, so callers supply their own defaults.
 */
#include "platform/preferences_store.h"

#include "platform/folders.h"
#include "platform/log.h"
#include "platform/whole_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The file keeps each value with its type so an int stays an int and a double a double.
QJsonObject encode(const QVariant& value) {
    // JSON has a single kind of number, so the tag decides what comes back: a double 3.0 is saved
    // with the tag "double" and does not return as an int.
    QJsonObject o;
    switch (value.typeId()) {
    case QMetaType::Bool:
        o["t"] = "bool";
        o["v"] = value.toBool();
        break;
    case QMetaType::Int:
        o["t"] = "int";
        o["v"] = value.toInt();
        break;
    // Shares the tag of a plain int, as decode() picks the width from the number itself.
    case QMetaType::LongLong:
        o["t"] = "int";
        o["v"] = value.toLongLong();
        break;
    case QMetaType::Double:
        o["t"] = "double";
        o["v"] = value.toDouble();
        break;
    case QMetaType::QStringList:
        o["t"] = "list";
        o["v"] = QJsonArray::fromStringList(value.toStringList());
        break;
    // A type without a case of its own is saved as text and is a string after the next load.
    default:
        o["t"] = "string";
        o["v"] = value.toString();
        break;
    }
    return o;
}

// The tag and the JSON type of the value must agree. Otherwise nothing is returned, and load()
// skips that entry while keeping the others.
std::optional<QVariant> decode(const QJsonValue& json) {
    if (!json.isObject()) return std::nullopt;
    const auto o = json.toObject();
    const auto type = o.value("t").toString();
    const auto v = o.value("v");
    if (type == "bool" && v.isBool()) return QVariant(v.toBool());
    if (type == "int" && v.isDouble()) {
        // Times in milliseconds outgrow an int; they come back as 64-bit numbers.
        const qint64 n = v.toInteger();
        // 3000000000 cut to an int becomes -1294967296, which differs, so it stays 64-bit. 5000
        // survives the cut and comes back as an int, even if it was saved from a 64-bit value.
        return n == qint64(int(n)) ? QVariant(int(n)) : QVariant(qlonglong(n));
    }
    if (type == "double" && v.isDouble()) return QVariant(v.toDouble());
    if (type == "string" && v.isString()) return QVariant(v.toString());
    if (type == "list" && v.isArray()) {
        QStringList list;
        for (const auto& item : v.toArray()) list << item.toString();
        return QVariant(list);
    }
    return std::nullopt;
}

} // namespace

PreferencesStore::PreferencesStore(QString filePath) : filePath_(std::move(filePath)) { load(); }

// Each call builds and loads a new store with a map of its own. As a save writes the whole map,
// two stores on this file would overwrite each other's changes: keep the returned one and pass it
// around.
QCoro::Task<std::shared_ptr<PreferencesStore>> PreferencesStore::openShared() {
    co_return std::make_shared<PreferencesStore>(QDir(Folders::applicationSupport()).filePath("preferences.json"));
}

void PreferencesStore::load() {
    if (filePath_.isEmpty()) return;
    QFile file(filePath_);
    // No file yet is the normal first start, so nothing is logged.
    if (!file.exists()) return;
    if (!file.open(QIODevice::ReadOnly)) {
        klog::line("[MAIN] Preferences file unreadable, starting with defaults: " + file.errorString());
        return;
    }
    QJsonParseError error{};
    const auto doc = QJsonDocument::fromJson(file.readAll(), &error);
    // Closed before the rename below, which Windows refuses for a file still open.
    file.close();
    // Valid JSON with something other than an object at the top, such as an array, is treated as
    // corrupt too.
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        // Kept aside under a name of its own so a later corruption never replaces it.
        const QString stem = filePath_ + ".corrupt-" + QString::number(QDateTime::currentSecsSinceEpoch());
        QString aside = stem;
        // Two corrupt files within the same second get the same stem; the second then ends in -2,
        // the next in -3.
        for (int n = 2; QFile::exists(aside); ++n) aside = stem + "-" + QString::number(n);
        // If the rename fails the file stays in place, and the message gives its original name.
        if (!QFile::rename(filePath_, aside)) aside = filePath_;
        klog::line("[MAIN] Preferences file is corrupt, kept aside as " + QFileInfo(aside).fileName() +
                   "; starting with defaults");
        return;
    }
    const auto root = doc.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (auto value = decode(it.value())) values_.insert(it.key(), *value);
    }
}

// A save that fails (a full disk) leaves the previous file as it was; the setter returns false and keeps the
// new value in memory, so the run goes on as the user asked and the next save that succeeds writes it too.
bool PreferencesStore::persist() {
    // An empty path makes a store that lives in memory only: load() reads nothing and saving
    // reports success.
    if (filePath_.isEmpty()) return true;
    QJsonObject root;
    for (auto it = values_.cbegin(); it != values_.cend(); ++it) root.insert(it.key(), encode(it.value()));
    // The folder may not exist before the first save.
    QDir().mkpath(QFileInfo(filePath_).absolutePath());
    const auto failure =
        writeWholeFile(filePath_, QJsonDocument(root).toJson(QJsonDocument::Compact), WholeFileMode::replace);
    if (!failure) return true;
    klog::line("[MAIN] Preferences could not be written, the previous file is kept: " + *failure);
    return false;
}

// The map changes before the save, so getters see the new value whatever persist() returns.
bool PreferencesStore::set(const QString& key, const QVariant& value) {
    values_.insert(key, value);
    return persist();
}

std::optional<bool> PreferencesStore::getBool(const QString& key) const {
    const auto it = values_.constFind(key);
    if (it == values_.cend() || it->typeId() != QMetaType::Bool) return std::nullopt;
    return it->toBool();
}

// A number too large for an int is held as 64-bit and gives nothing here rather than a truncated
// value; getInt64() reads it.
std::optional<int> PreferencesStore::getInt(const QString& key) const {
    const auto it = values_.constFind(key);
    if (it == values_.cend() || it->typeId() != QMetaType::Int) return std::nullopt;
    return it->toInt();
}

std::optional<qint64> PreferencesStore::getInt64(const QString& key) const {
    const auto it = values_.constFind(key);
    // Both widths are accepted because decode() returns a small 64-bit number as an int.
    if (it == values_.cend() || (it->typeId() != QMetaType::Int && it->typeId() != QMetaType::LongLong))
        return std::nullopt;
    return it->toLongLong();
}

// Ints are not widened: a key saved with setInt() gives nothing here.
std::optional<double> PreferencesStore::getDouble(const QString& key) const {
    const auto it = values_.constFind(key);
    if (it == values_.cend() || it->typeId() != QMetaType::Double) return std::nullopt;
    return it->toDouble();
}

std::optional<QString> PreferencesStore::getString(const QString& key) const {
    const auto it = values_.constFind(key);
    if (it == values_.cend() || it->typeId() != QMetaType::QString) return std::nullopt;
    return it->toString();
}

std::optional<QStringList> PreferencesStore::getStringList(const QString& key) const {
    const auto it = values_.constFind(key);
    if (it == values_.cend() || it->typeId() != QMetaType::QStringList) return std::nullopt;
    return it->toStringList();
}

bool PreferencesStore::setBool(const QString& key, bool value) { return set(key, QVariant(value)); }
bool PreferencesStore::setInt(const QString& key, int value) { return set(key, QVariant(value)); }
bool PreferencesStore::setDouble(const QString& key, double value) { return set(key, QVariant(value)); }
bool PreferencesStore::setString(const QString& key, const QString& value) { return set(key, QVariant(value)); }
bool PreferencesStore::setStringList(const QString& key, const QStringList& value) { return set(key, QVariant(value)); }

// Saves several values with a single write, all or none: unlike set(), a failed save also puts the
// map in memory back as it was. If a key occurs twice in the list, the later value wins.
bool PreferencesStore::setValues(const QList<std::pair<QString, QVariant>>& values) {
    if (values.isEmpty()) return true;
    const QVariantMap before = values_;
    for (const auto& [key, value] : values) values_.insert(key, value);
    if (persist()) return true;
    values_ = before;
    return false;
}

bool PreferencesStore::contains(const QString& key) const { return values_.contains(key); }

bool PreferencesStore::remove(const QString& key) {
    // An absent key changes nothing, so the file is not rewritten and the call succeeds.
    if (values_.remove(key) == 0) return true;
    return persist();
}

bool PreferencesStore::clear() {
    // The file is not deleted; the save replaces its content with an empty object.
    values_.clear();
    return persist();
}

QStringList PreferencesStore::keys() const { return values_.keys(); }
