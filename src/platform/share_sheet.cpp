/*
 * Saves a picture for sharing under a fresh name, then puts the text on the clipboard and opens
 * the folder that holds the file. Saving comes first, so when it throws, the clipboard is
 * untouched and no folder opens.
 */
#include "platform/share_sheet.h"

#include "platform/external_programs.h"
#include "platform/folders.h"
#include "platform/whole_file.h"

#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QUrl>

QString savePrivateShareFile(const QByteArray& bytes, const QString& stem, const QString& suffix) {
    const QDir folder(Folders::privateShare());
    const QFileInfo info(folder.path());
    // isDir() follows links, so a link to a folder needs its own test to be refused.
    if (!info.isDir() || info.isSymLink())
        throw ShareFailure(QStringLiteral("Le dossier de partage est introuvable : ") + folder.path());
    const QString time = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // A clash of the random part is retried; the file takes its name only when it is whole, and never one
    // already taken (a file or a link planted under the name is left alone).
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString random = QString::number(QRandomGenerator::system()->generate64(), 36);
        // The four-argument arg() fills all places in one pass, so a "%2" inside `stem` stays as
        // text.
        const QString path = folder.filePath(QStringLiteral("%1_%2_%3%4").arg(stem, time, random, suffix));
        // exists() is false for a link whose target is gone; isSymLink() catches that one.
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) continue;
        const auto refused = writeWholeFile(path, bytes, WholeFileMode::createNew);
        if (!refused) return path;
        // The name was taken between the check above and the write, so another random part may
        // work. With the name still free, the failure has another cause and a retry would not
        // help.
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) continue;
        throw ShareFailure(QStringLiteral("Impossible d'écrire le fichier : ") + *refused);
    }
    throw ShareFailure(QStringLiteral("Impossible de créer un fichier de partage unique"));
}

namespace {

class DesktopShareSheet final : public ShareSheet {
public:
    explicit DesktopShareSheet(std::shared_ptr<UrlOpener> opener) : opener_(std::move(opener)) {}

    QString sharePng(const QByteArray& png, const QString& stem, const QString&, const QString& text) override {
        const QString path = savePrivateShareFile(png, stem, QStringLiteral(".png"));
        // The clipboard and the opener are both optional: without them the picture is still saved
        // and its path returned.
        if (auto* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
        if (opener_) opener_->open(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
        return path;
    }

private:
    std::shared_ptr<UrlOpener> opener_;
};

} // namespace

std::shared_ptr<ShareSheet> ShareSheet::system(std::shared_ptr<UrlOpener> opener) {
    return std::make_shared<DesktopShareSheet>(std::move(opener));
}
