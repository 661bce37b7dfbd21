#pragma once

#include <QJSValue>
#include <QPointer>
#include <QQmlPropertyMap>

#include <memory>

class QJSEngine;
class S;
class ThemeManager;

// `S` for QML: one property per text (`S.navHome`), one function per text with arguments
// (`S.daysCount(3)`), `S.localeName`, and `S.message(key, {args})`. It follows the theme manager's
// locale, so every binding reads the new language at once.
class SQml : public QQmlPropertyMap {
    Q_OBJECT
public:
    SQml(ThemeManager* manager, QJSEngine* engine, QObject* parent = nullptr);

    Q_INVOKABLE QString message(const QString& key, const QVariantMap& args) const;
    Q_INVOKABLE QString text(const QString& key) const;
    const S& current() const { return *s_; }

private:
    void reload();

    QPointer<ThemeManager> manager_;
    QJSEngine* engine_;
    QJSValue self_;
    std::shared_ptr<const S> s_;
};
