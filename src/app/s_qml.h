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
    // The message of `key` with its arguments in order.
    Q_INVOKABLE QString messageArgs(const QString& key, const QVariant& a1 = {}, const QVariant& a2 = {},
                                    const QVariant& a3 = {}) const;
    const S& current() const { return *s_; }

private:
    void reload();

    QPointer<ThemeManager> manager_;
    QJSEngine* engine_;
    QJSValue self_;
    QJSValue messageArgs_;
    std::shared_ptr<const S> s_;
};
