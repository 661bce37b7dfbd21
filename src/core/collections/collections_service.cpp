/*
 * Fills the service's list from the stored preference text. init() fetches the text, decode()
 * parses it, and the list is replaced and announced once all of it has been read.
 */
#include "core/collections/collections_service.h"

#include "core/errors/exceptions.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/preferences_store.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <stdexcept>

namespace {

// Throws at the first flaw, including a RecordTypeError from a collection's own reader; `now`
// stands in for creation times that can't be read.
QList<UserCollection> decode(const QString& text, const QDateTime& now) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) throw std::runtime_error(error.errorString().toStdString());
    if (!doc.isArray()) throw std::runtime_error("the stored collections are not a list");
    QList<UserCollection> out;
    for (const QJsonValue& v : doc.array()) {
        if (!v.isObject()) throw std::runtime_error("a stored collection is not an object");
        out.append(UserCollection::fromJson(v.toObject(), now));
    }
    return out;
}

} // namespace

void CollectionsService::init(const PreferencesStore& preferences, const Clock& clock) {
    const std::optional<QString> stored = preferences.getString(QString::fromLatin1(kKey));
    if (!stored) return;
    try {
        // The assignment comes after decode() has returned, so a throw leaves `list_` as it was
        // and no signal is sent.
        list_ = decode(*stored, clock.now());
    } catch (const std::exception& e) {
        klog::line(QStringLiteral("[Collections] Failed to load: ") + errorText(e));
        return;
    }
    Q_EMIT collectionsChanged();
}
