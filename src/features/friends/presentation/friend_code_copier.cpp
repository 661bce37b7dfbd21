/*
 * Replaces the clipboard's text, or does nothing when there is no clipboard.
 */
#include "features/friends/presentation/friend_code_copier.h"

#include <QClipboard>
#include <QGuiApplication>

void FriendCodeCopier::copy(const QString& code) const {
    if (auto* clipboard = QGuiApplication::clipboard()) clipboard->setText(code);
}
