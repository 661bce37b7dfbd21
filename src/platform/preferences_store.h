#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <utility>

// Typed key-value preferences: an in-memory copy read synchronously, every change written through
// to a JSON file with an atomic replace. A corrupt file is kept aside and the store starts empty.
class PreferencesStore {
public:
    // An empty path keeps everything in memory (tests).
    explicit PreferencesStore(QString filePath = {});

    // The app's store: "preferences.json" in the application-support folder.
    static QCoro::Task<std::shared_ptr<PreferencesStore>> openShared();

    std::optional<bool> getBool(const QString& key) const;
    std::optional<int> getInt(const QString& key) const;
    // An int or a number too large for one (times in milliseconds).
    std::optional<qint64> getInt64(const QString& key) const;
    std::optional<double> getDouble(const QString& key) const;
    std::optional<QString> getString(const QString& key) const;
    std::optional<QStringList> getStringList(const QString& key) const;

    bool setBool(const QString& key, bool value);
    bool setInt(const QString& key, int value);
    bool setInt64(const QString& key, qint64 value) { return set(key, QVariant(qlonglong(value))); }
    bool setDouble(const QString& key, double value);
    bool setString(const QString& key, const QString& value);
    bool setStringList(const QString& key, const QStringList& value);

    // Several values (of the setters' types) saved with one write of the file. When that write fails,
    // none of them is kept and the store holds what it held before.
    bool setValues(const QList<std::pair<QString, QVariant>>& values);
    // The stored value with its type; an invalid QVariant when the key is absent.
    QVariant value(const QString& key) const { return values_.value(key); }

    bool contains(const QString& key) const;
    bool remove(const QString& key);
    bool clear();
    QStringList keys() const;

    QString filePath() const { return filePath_; }

private:
    void load();
    bool set(const QString& key, const QVariant& value);
    bool persist();

    QString filePath_;
    QVariantMap values_;
};
