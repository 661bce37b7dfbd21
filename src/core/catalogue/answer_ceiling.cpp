/*
 * Compares an entry count with its ceiling and, when it is passed, logs the refusal and throws.
 */
#include "core/catalogue/answer_ceiling.h"

#include "core/errors/exceptions.h"
#include "platform/log.h"

void refuseOversizedAnswer(const QString& logTag, const QString& entries, qsizetype count, qsizetype ceiling) {
    // A count equal to the ceiling is accepted: with a ceiling of 100, 100 returns and 101 throws.
    if (count <= ceiling) return;
    klog::line(logTag + QStringLiteral(" Answer refused: %1 entries, over the ceiling of %2").arg(count).arg(ceiling));
    throw ServerException(QStringLiteral("Réponse refusée : %1 %2, bien plus qu'un fournisseur n'en propose "
                                         "(%3 au plus). Le catalogue enregistré est conservé.")
                              .arg(count)
                              .arg(entries)
                              .arg(ceiling));
}
