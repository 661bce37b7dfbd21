#pragma once

#include <QString>

class S;

// The text that names a challenge on screen, by its stored key in the language of `s`. A key the catalogues
// do not know (an older or newer build's) is shown as stored.
QString challengeLabel(const S& s, const QString& challengeKey);
