/*
 * Guesses a channel's country from its name and turns the country code into a flag emoji. detect
 * first trusts a short prefix such as "fr:" when its code is listed, and otherwise searches the
 * name for known channel names in table order, so the first hit decides. detectFlag feeds that
 * result to toFlagEmoji, and a missing country passes through as no flag. The tables are built
 * once, on first use, and shared by later calls; the on/off setting is kept in the preferences and
 * is not consulted by the detection itself.
 */
#include "core/utils/country_detector.h"

#include "platform/preferences_store.h"

#include <QRegularExpression>

#include <vector>

namespace {

const QString kFlagOverlayKey = QStringLiteral("flag_overlay_enabled");

// Which characters occur in a text, one bit each: codes 0 to 63 in low, 64 to 127 in high. Order
// and repetition are lost, so "tf1" and "1ft" give the same set.
struct CharSet {
    quint64 low = 0;
    quint64 high = 0;
};

CharSet charSet(QStringView text) {
    CharSet set;
    for (const QChar c : text) {
        // Everything from 128 up shares bit 127, so Cyrillic names can still be compared, only
        // more coarsely. Examples: "2" is code 50 and sets bit 50 of low; "a" is 97 and sets bit
        // 33 of high; a Cyrillic letter sets bit 63 of high. The split keeps each shift below 64,
        // the width of the integer.
        const char16_t u = c.unicode() < 128 ? c.unicode() : 127;
        if (u < 64) set.low |= quint64(1) << u;
        else set.high |= quint64(1) << (u - 64);
    }
    return set;
}

} // namespace

// Codes accepted in front of a channel name. They are upper case because detect raises the
// captured prefix before looking it up, and the views point at literals, which live as long as the
// program.
const QList<QStringView>& CountryDetector::prefixCodes() {
    static const QList<QStringView> codes{
        u"FR", u"UK", u"US", u"DE", u"ES", u"IT", u"PT", u"NL", u"BE", u"CH", u"CA", u"AR", u"BR", u"MX", u"TR", u"RU",
        u"PL", u"RO", u"GR", u"SE", u"NO", u"DK", u"FI", u"CZ", u"HU", u"BG", u"HR", u"RS", u"AL", u"MA", u"DZ", u"TN",
        u"EG", u"SA", u"AE", u"QA", u"KW", u"IN", u"PK", u"JP", u"KR", u"CN", u"TH", u"VN", u"ID", u"PH", u"AU", u"NZ",
        u"ZA", u"NG", u"KE", u"GH", u"CI", u"SN", u"CM", u"CD", u"AF", u"IQ", u"IR", u"SY", u"LB", u"JO", u"PS", u"IL",
        u"LY", u"SD", u"SO", u"YE", u"OM", u"BH", u"CU", u"CO", u"VE", u"PE", u"CL", u"EC", u"UY", u"PY", u"BO", u"CR",
        u"PA", u"DO", u"GT", u"HN", u"SV", u"NI", u"PR", u"UA", u"BY", u"LT", u"LV", u"EE", u"GE", u"AM", u"AZ", u"KZ",
        u"UZ", u"SK", u"SI", u"BA", u"MK", u"ME", u"XK", u"MT", u"CY", u"IS", u"IE", u"LU", u"AT"};
    return codes;
}

// Names must be lower case, since detect searches a lower-cased channel name. Order matters where
// one name contains another: "mbc masr" under EG has to come before the plain "mbc" under SA, or
// the Egyptian channel would be taken for a Saudi one. The trailing space in "fx " and "rt " asks
// for something to follow, as in "fx movies".
const QList<CountryDetector::CountryNames>& CountryDetector::channelNames() {
    static const QList<CountryNames> table{
        {u"FR",
         {u"france 2",
          u"france 3",
          u"france 4",
          u"france 5",
          u"france 24",
          u"france info",
          u"france inter",
          u"tf1",
          u"tmc",
          u"tfx",
          u"lci",
          u"bfm",
          u"cnews",
          u"cstar",
          u"arte fr",
          u"rmc",
          u"nrj12",
          u"canal+",
          u"canal +",
          u"c8",
          u"w9",
          u"m6",
          u"6ter",
          u"gulli",
          u"disney channel fr",
          u"planete+",
          u"paris premiere",
          u"numero 23",
          u"cherie 25",
          u"tv5monde",
          u"tv5 monde",
          u"equipe 21",
          u"l'equipe",
          u"i24news fr",
          u"beinsports fr",
          u"bein sports fr",
          u"rmc sport"}},
        {u"GB", {u"bbc one",    u"bbc two",  u"bbc three", u"bbc four", u"bbc news",   u"bbc iplayer", u"cbbc",
                 u"cbeebies",   u"itv",      u"itv2",      u"itv3",     u"itv4",       u"itvbe",       u"channel 4",
                 u"channel 5",  u"e4",       u"more4",     u"film4",    u"sky sports", u"sky news",    u"sky one",
                 u"sky cinema", u"bt sport", u"dave",      u"really",   u"yesterday",  u"quest"}},
        {u"US",
         {u"cnn",
          u"fox news",
          u"msnbc",
          u"abc news",
          u"nbc",
          u"cbs",
          u"abc us",
          u"pbs",
          u"hbo",
          u"showtime",
          u"starz",
          u"cinemax",
          u"espn",
          u"nfl network",
          u"nba tv",
          u"cartoon network",
          u"nickelodeon",
          u"disney channel us",
          u"discovery",
          u"tlc",
          u"history channel",
          u"amc",
          u"fx ",
          u"usa network",
          u"tbs",
          u"tnt us"}},
        {u"DE",
         {u"ard", u"zdf", u"rtl", u"sat.1", u"sat 1", u"pro7", u"pro 7", u"vox", u"kabel eins", u"kabel 1", u"ntv",
          u"n-tv", u"welt", u"arte de", u"das erste", u"phoenix", u"sport1", u"sky de", u"dazn de"}},
        {u"ES",
         {u"la 1", u"la 2", u"antena 3", u"cuatro", u"telecinco", u"la sexta", u"tve", u"rtve", u"canal sur",
          u"movistar", u"gol tv", u"bein sports es", u"nova", u"mega es", u"neox", u"trece"}},
        {u"IT",
         {u"rai 1", u"rai 2", u"rai 3", u"rai news", u"rai sport", u"canale 5", u"italia 1", u"italia 2", u"rete 4",
          u"la7", u"tv8", u"nove", u"cielo", u"sky it", u"mediaset", u"dazn it"}},
        {u"PT",
         {u"rtp", u"rtp1", u"rtp2", u"sic", u"tvi", u"sport tv", u"benfica tv", u"porto canal", u"cmtv",
          u"cnn portugal"}},
        {u"NL",
         {u"npo", u"npo 1", u"npo 2", u"npo 3", u"rtl nl", u"sbs6", u"sbs 6", u"veronica", u"fox nl", u"ziggo sport"}},
        {u"BE",
         {u"rtbf", u"la une", u"la deux", u"tipik", u"vtm", u"een", u"canvas", u"vier", u"vijf", u"ab3", u"rtl tvi"}},
        {u"TR",
         {u"trt", u"trt 1", u"show tv", u"star tv tr", u"atv", u"kanal d", u"fox tv tr", u"tv8 tr", u"ntv tr",
          u"cnn turk", u"haberturk", u"bein sports tr", u"lig tv"}},
        {u"RU",
         {u"первый", u"россия", u"нтв", u"тнт", u"стс", u"рен тв", u"channel one russia", u"russia today", u"rt ",
          u"матч тв", u"match tv"}},
        {u"MA",
         {u"al aoula", u"2m", u"2m maroc", u"medi1", u"medi 1", u"al maghribia", u"tamazight", u"laayoune", u"arryadia",
          u"arriadia", u"snrt", u"aflam"}},
        {u"DZ",
         {u"entv", u"echourouk", u"ennahar", u"dzair", u"canal algerie", u"algerie", u"samira tv", u"el bilad",
          u"el heddaf"}},
        {u"TN",
         {u"nessma", u"hannibal", u"tunisna", u"watania", u"el hiwar ettounsi", u"attessia", u"carthage+", u"tunisie"}},
        {u"EG", {u"nile", u"cbc", u"on tv", u"dmc", u"al nahar", u"mehwar", u"ten tv", u"mbc masr", u"al hayah"}},
        {u"SA",
         {u"mbc", u"mbc 1", u"mbc 2", u"mbc 3", u"mbc 4", u"mbc action", u"mbc drama", u"mbc max", u"ssc", u"sbc",
          u"rotana", u"al arabiya", u"al ekhbariya"}},
        {u"AE",
         {u"abu dhabi", u"dubai tv", u"dubai one", u"dubai sports", u"al emarat", u"sky news arabia", u"sharjah tv"}},
        {u"QA", {u"al jazeera", u"bein", u"beinsport", u"bein sport", u"qatar tv"}},
        {u"IN",
         {u"star plus", u"star gold", u"colors", u"zee tv", u"sony tv", u"ndtv", u"aaj tak", u"times now",
          u"dd national", u"dd india", u"dd news", u"set max", u"star sports in"}},
        {u"JP", {u"nhk", u"fuji tv", u"tv asahi", u"tbs jp", u"nippon tv", u"tokyo mx", u"animax jp"}},
        {u"KR", {u"kbs", u"sbs kr", u"mbc kr", u"jtbc", u"tvn", u"arirang", u"ytn"}},
        {u"BR",
         {u"globo", u"band", u"record", u"sbt", u"globonews", u"sportv", u"premiere fc", u"multishow", u"telecine"}},
        {u"CA", {u"cbc", u"ctv", u"global tv ca", u"tsn", u"sportsnet", u"ici radio", u"tva"}},
        {u"AU", {u"abc au", u"sbs au", u"seven network", u"nine network", u"network ten", u"fox sports au"}},
        {u"PL", {u"tvp", u"tvp1", u"tvp2", u"tvn pl", u"polsat", u"tv puls", u"tvn24"}},
        {u"RO", {u"tvr", u"pro tv", u"antena 1 ro", u"antena 3 ro", u"kanal d ro", u"digi sport ro"}},
        {u"GR", {u"ert", u"mega gr", u"ant1", u"alpha gr", u"skai", u"star gr", u"open tv"}},
        {u"SE", {u"svt", u"svt1", u"svt2", u"tv4 se", u"kanal 5 se", u"c more"}},
        {u"NO", {u"nrk", u"nrk1", u"nrk2", u"tv2 no", u"tvnorge", u"viasat no"}},
        {u"DK", {u"dr1", u"dr2", u"tv2 dk", u"tv3 dk", u"kanal 5 dk"}},
        {u"FI", {u"yle", u"yle tv1", u"yle tv2", u"mtv3", u"nelonen", u"liv fi"}},
        {u"CH", {u"rts", u"rts un", u"rts deux", u"srf", u"srf 1", u"rsi", u"swissinfo"}},
        {u"IE", {u"rte", u"rte one", u"rte2", u"tg4", u"virgin media ie"}},
        {u"KW", {u"kuwait tv", u"al rai"}},
        {u"LB", {u"lbc", u"mtv lb", u"otv lb", u"al jadeed", u"future tv", u"manar tv"}},
        {u"IQ", {u"al iraqiya", u"al sharqiya", u"al sumaria", u"kurdistan tv", u"rudaw"}},
        {u"PS", {u"palestine tv", u"al aqsa"}},
        {u"LY", {u"libya tv", u"al tanasuh", u"libya al ahrar"}},
        {u"JO", {u"jordan tv", u"roya tv"}},
        {u"SY", {u"syria tv", u"orient tv", u"syria drama"}},
        {u"AF", {u"tolo tv", u"1tv af", u"ariana tv"}},
        {u"PK", {u"geo tv", u"ary", u"hum tv", u"express news pk", u"bol tv", u"ptv"}},
    };
    return table;
}

std::optional<QString> CountryDetector::detect(const QString& channelName) {
    // Trimming matters for the prefix pattern, which is anchored to the start and would miss a
    // code behind leading blanks.
    const QString name = channelName.toLower().trimmed();
    // Two or three ASCII letters, then a colon or bar with optional blanks around it. The Unicode
    // option widens \s to blanks such as the no-break space; the letter class stays ASCII.
    static const QRegularExpression prefix(QStringLiteral(R"(^([a-zA-Z]{2,3})\s*[:|]\s*)"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch m = prefix.match(name);
    if (m.hasMatch()) {
        const QString code = m.captured(1).toUpper();
        // The list keeps ordinary short words from passing as countries: "VIP | TF1" captures
        // "VIP", which is not listed, and goes on to the name search, where "tf1" gives FR. A
        // listed code wins over the rest of the name, so "DE: TF1" is DE. UK becomes GB, the ISO
        // code from which the flag is formed.
        if (prefixCodes().contains(QStringView(code))) return code == u"UK" ? QStringLiteral("GB") : code;
    }
    // Containment needs every character of a table name in the channel name: a 128-bit character set
    // (everything outside ASCII in one bit) rules most names out before any search.
    struct Known {
        QStringView name;
        QStringView code;
        CharSet chars;
    };
    // The table flattened once, with each name's character set worked out in advance. Walking
    // countries and names in order preserves the table's precedence for the loop below; names
    // already settled by a prefix never get this far.
    static const std::vector<Known> known = [] {
        std::vector<Known> list;
        for (const CountryNames& country : channelNames()) {
            for (const QStringView n : country.names) list.push_back({n, country.code, charSet(n)});
        }
        return list;
    }();
    const CharSet present = charSet(name);
    for (const Known& k : known) {
        // Any bit set in the table name but clear in the channel name rules the entry out. For
        // "tf1 hd", "france 2" drops out at once because there is no "r", while "tf1" passes.
        // Passing is only a hint, since the set ignores order, so the real search still follows.
        if ((k.chars.low & ~present.low) != 0 || (k.chars.high & ~present.high) != 0) continue;
        if (name.contains(k.name)) return k.code.toString();
    }
    return std::nullopt;
}

std::optional<QString> CountryDetector::toFlagEmoji(const std::optional<QString>& code) {
    // Only the length is checked here; that both characters are letters A to Z is up to the
    // caller.
    if (!code || code->size() != 2) return std::nullopt;
    const QString upper = code->toUpper();
    // Upper-casing can lengthen a text, as "ß" becomes "SS", so the size is checked again before
    // the two characters are read.
    if (upper.size() != 2) return std::nullopt;
    // A flag is a pair of regional indicator symbols, which run in alphabet order from U+1F1E6 for
    // A. A is 65, and 65 + 127397 = 127462, which is that code point; FR gives 127467 and 127479.
    // They lie beyond 16 bits, hence char32_t and fromUcs4.
    const char32_t points[2] = {upper[0].unicode() + 127397u, upper[1].unicode() + 127397u};
    return QString::fromUcs4(points, 2);
}

std::optional<QString> CountryDetector::detectFlag(const QString& channelName) {
    return toFlagEmoji(detect(channelName));
}

// Flags count as enabled until a choice has been stored.
bool CountryDetector::isEnabled(const PreferencesStore& prefs) { return prefs.getBool(kFlagOverlayKey).value_or(true); }

void CountryDetector::setEnabled(PreferencesStore& prefs, bool enabled) { prefs.setBool(kFlagOverlayKey, enabled); }
