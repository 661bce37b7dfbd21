#pragma once

#include <QString>

// Panels send names, titles and plots HTML-escaped ("Tom &amp; Jerry", "&#233;t&#xE9;"). Turns named
// entities (the markup five, Latin-1 and the usual typographic ones) and decimal or hexadecimal numeric
// references into their characters, in one pass: "&amp;lt;" gives "&lt;", never "<". Anything that is
// not a complete, known reference ("&amp" without ";", "&unknown;", "&#xD800;") stays as it is, so text
// that holds no entity comes back unchanged.
QString decodeHtmlEntities(const QString& text);
