#include "app/s_qml.h"

#include "core/theme/theme_manager.h"
#include "l10n/locale_names.h"
#include "l10n/s.h"

#include <QJSEngine>

SQml::SQml(ThemeManager* manager, QJSEngine* engine, QObject* parent)
    : QQmlPropertyMap(this, parent), manager_(manager), engine_(engine) {
    self_ = engine_->newQObject(this);
    messageArgs_ = self_.property(QStringLiteral("messageArgs"));
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    reload();
    if (manager) connect(manager, &ThemeManager::changed, this, &SQml::reload);
}

void SQml::reload() {
    const QString language = resolveInterfaceLanguage(manager_ ? manager_->locale() : QStringLiteral("fr"));
    if (s_ && s_->localeName() == language) return;
    s_ = lookupS(language);
    insert(QStringLiteral("localeName"), language);
    QVariantHash values;
    for (const auto& info : sKeys()) {
        if (info.arguments.isEmpty()) {
            values.insert(info.key, s_->text(info.key));
            continue;
        }
        // S.key(a, b) is messageArgs bound to the key; a new function per language so bindings that call
        // it run again. Bound with the built-in bind rather than compiled script, since S may be made
        // in the middle of a lookup.
        QJSValue bound =
            messageArgs_.property(QStringLiteral("bind")).callWithInstance(messageArgs_, {self_, QJSValue(info.key)});
        values.insert(info.key, QVariant::fromValue(bound));
    }
    insert(values);
}

QString SQml::message(const QString& key, const QVariantMap& args) const { return s_->message(key, args); }

QString SQml::messageArgs(const QString& key, const QVariant& a1, const QVariant& a2, const QVariant& a3) const {
    QVariantMap args;
    for (const auto& info : sKeys()) {
        if (info.key != key) continue;
        const QVariant values[] = {a1, a2, a3};
        for (int i = 0; i < info.arguments.size() && i < 3; ++i) args.insert(info.arguments[i], values[i]);
        break;
    }
    return s_->message(key, args);
}

QString SQml::text(const QString& key) const { return s_->text(key); }
