/*
 * Runs decodeHtmlEntities over a table of inputs and compares each result with the exact text
 * expected. Rows that must be decoded stand beside rows that must come back untouched, so decoding
 * too much fails just as decoding too little does.
 */
#include "core/utils/html_entities.h"

#include <gtest/gtest.h>

// GoogleTest finds PrintTo through the argument's namespace, so for QString it must stand in the
// global one.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

TEST(HtmlEntities, DecodesOnceAndLeavesEverythingElseAlone) {
    struct Case {
        QString in;
        QString out;
    };
    // Names are matched by case, so &AMP; stays, while the hexadecimal mark may be x or X. The
    // numbers left alone are 0, the surrogate D800, 110000, which is one past the last code point
    // 10FFFF, and a twenty-digit value that does not fit in 64 bits.
    const Case cases[] = {
        // Named: markup, Latin-1, typographic.
        {"The Wild Garden &amp; friends", "The Wild Garden & friends"},
        {"&lt;Uncut&gt; Edition", "<Uncut> Edition"},
        {"&quot;Live&quot; &apos;24&apos;", "\"Live\" '24'"},
        {"Caf&eacute; cr&egrave;me &Agrave; la &ccedil;a &uuml;ber &szlig; &yuml;", "Café crème À la ça über ß ÿ"},
        {"&copy; 2024 &reg; &deg;C &frac12; &nbsp;x", "© 2024 ® °C ½ \u00A0x"},
        {"Part 1 &ndash; Part 2 &mdash; &hellip; &euro;5 &rsquo;", "Part 1 \u2013 Part 2 \u2014 \u2026 \u20AC5 \u2019"},
        // Numeric, decimal and hexadecimal, beyond the first plane too.
        {"&#233;t&#xE9; &#X41;&#0065;", "été AA"},
        {"&#128512; &#x1F600;", "\U0001F600 \U0001F600"},
        // One pass: an escaped entity stays an entity.
        {"&amp;lt;b&amp;gt;", "&lt;b&gt;"},
        {"&amp;amp;", "&amp;"},
        // Malformed or unknown: left as it is.
        {"Tom &amp Jerry", "Tom &amp Jerry"},
        {"R&D", "R&D"},
        {"&", "&"},
        {"a & b", "a & b"},
        {"&;", "&;"},
        {"&unknown;", "&unknown;"},
        {"&AMP;", "&AMP;"},
        {"&#;", "&#;"},
        {"&#x;", "&#x;"},
        {"&#12a;", "&#12a;"},
        {"&#0;", "&#0;"},
        {"&#xD800;", "&#xD800;"},
        {"&#x110000;", "&#x110000;"},
        {"&#99999999999999999999;", "&#99999999999999999999;"},
        {"&&amp;", "&&"},
        {"end &amp", "end &amp"},
        // Already decoded text comes back unchanged.
        {"Tom & Jerry <Uncut> \"été\" 100%", "Tom & Jerry <Uncut> \"été\" 100%"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeHtmlEntities(c.in), c.out) << c.in.toStdString();
}
