#pragma once

#include <QString>

// The short message that the error view of a failed screen shows: what follows the first colon
// (trimmed), cut to 200 characters with "..." after.
QString shortErrorMessage(const QString& errorText);
