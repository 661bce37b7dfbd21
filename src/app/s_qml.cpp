#include "app/s_qml.h"

#include "core/theme/theme_manager.h"
#include "l10n/locale_names.h"
#include "l10n/s.h"

#include <QJSEngine>

SQml::SQml(ThemeManager* manager, QJSEngine* engine, QObject* parent)
    : QQmlPropertyMap(this, parent), manager_(manager), engine_(engine) {
    self_ = engine_->newQObject(this);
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
        // A new function per language so bindings that call it run again.
        const QString params = info.arguments.join(QLatin1String(", "));
        QStringList pairs;
        for (const auto& a : info.arguments) pairs << QStringLiteral("\"%1\": %1").arg(a);
        const QString source = QStringLiteral("(function(s) { return function(%1) { return s.message(\"%2\", {%3}); }; })")
                                   .arg(params, info.key, pairs.join(QLatin1String(", ")));
        QJSValue make = engine_->evaluate(source);
        values.insert(info.key, QVariant::fromValue(make.call({self_, QJSValue(language)})));
    }
    insert(values);
}

QString SQml::message(const QString& key, const QVariantMap& args) const { return s_->message(key, args); }

QString SQml::text(const QString& key) const { return s_->text(key); }
