#pragma once

#include <QString>
#include <QVariantMap>

// Formats an ICU MessageFormat pattern with named arguments: plain `{name}`, `{name, number}`,
// `{name, plural, =N {..} one {..} few {..} many {..} other {..}}` with `#`, and
// `{name, select, value {..} other {..}}`, with apostrophe quoting.
// Numbers are written in plain Western digits without grouping in every language, and a count of
// exactly 1 always takes the "one" form; other counts follow the language's plural rule.
// A malformed pattern is returned as it is.
QString formatMessage(const QString& pattern, const QString& language, const QVariantMap& args);

// The plural category ("zero", "one", "two", "few", "many" or "other") of a count in a language.
QString pluralCategory(const QString& language, double count);
