/*
 * Rebuilds an error's text piece by piece, replacing each address with its scrubbed form.
 */
#include "core/errors/scrubbed_error_text.h"

#include "core/errors/exceptions.h"
#include "core/network/http_client.h"

#include <QRegularExpression>
#include <QUrl>

QString scrubbedErrorText(std::exception_ptr error) {
    // An address ends at white space, a quote or an angle bracket, so quoted addresses keep their
    // quotes.
    static const QRegularExpression address(QStringLiteral(R"([A-Za-z][A-Za-z0-9+.-]*://[^\s"'<>]+)"));
    const QString text = errorText(error);
    QString out;
    qsizetype last = 0;
    auto it = address.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        out += text.mid(last, match.capturedStart() - last);
        out += scrubUrl(QUrl(match.captured())).toString();
        last = match.capturedEnd();
    }
    // Without a match this is the whole text.
    out += text.mid(last);
    return out;
}
