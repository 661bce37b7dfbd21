#pragma once

#include <QStringView>

// One-at-a-time hash over the UTF-16 code units of a text, kept to 30 bits and never 0. Stable across
// runs and machines, so an address always gets the same id.
quint32 stringHash30(QStringView text);
