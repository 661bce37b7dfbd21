#include "platform/share_sheet.h"

#include "platform/external_programs.h"
#include "platform/folders.h"

#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QUrl>

QString savePrivateShareFile(const QByteArray& bytes, const QString& stem, const QString& suffix) {
    const QDir folder(Folders::privateShare());
    const QFileInfo info(folder.path());
    if (!info.isDir() || info.isSymLink())
        throw ShareFailure(QStringLiteral("Le dossier de partage est introuvable : ") + folder.path());
    const QString time = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // A clash of the random part is retried; NewOnly makes the creation exclusive (O_EXCL), so a file or a
    // link planted under the name is never opened.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString random = QString::number(QRandomGenerator::system()->generate64(), 36);
        const QString path = folder.filePath(QStringLiteral("%1_%2_%3%4").arg(stem, time, random, suffix));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) continue;
            throw ShareFailure(QStringLiteral("Impossible d'écrire le fichier : ") + file.errorString());
        }
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            const QString error = file.errorString();
            file.close();
            file.remove();
            throw ShareFailure(QStringLiteral("Impossible d'écrire le fichier : ") + error);
        }
        file.close();
        return path;
    }
    throw ShareFailure(QStringLiteral("Impossible de créer un fichier de partage unique"));
}

namespace {

class DesktopShareSheet final : public ShareSheet {
public:
    explicit DesktopShareSheet(std::shared_ptr<UrlOpener> opener) : opener_(std::move(opener)) {}

    QString sharePng(const QByteArray& png, const QString& stem, const QString&, const QString& text) override {
        const QString path = savePrivateShareFile(png, stem, QStringLiteral(".png"));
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
