#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <stdexcept>

class UrlOpener;

// A file could not be written for sharing, or handed over. The message is the French text shown to the user.
class ShareFailure : public std::runtime_error {
public:
    explicit ShareFailure(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Writes the bytes to a new file in the private share folder (Folders::privateShare, mode 0700), named
// `stem`, the time, a random part and `suffix`. The file is created exclusively (an existing file or a link
// of that name is never followed or replaced) and readable by its owner only. Returns its full path;
// throws ShareFailure.
QString savePrivateShareFile(const QByteArray& bytes, const QString& stem, const QString& suffix);

// Hands a picture and a text to the user. The desktop has no share sheet: the picture is saved under a
// unique name in the private share folder, the text goes to the clipboard and the folder is shown in the
// file manager (whether it could be shown is not looked at).
class ShareSheet {
public:
    virtual ~ShareSheet() = default;

    // Returns the saved picture's path; throws ShareFailure when it could not be saved.
    virtual QString sharePng(const QByteArray& png, const QString& stem, const QString& subject,
                             const QString& text) = 0;

    static std::shared_ptr<ShareSheet> system(std::shared_ptr<UrlOpener> opener);
};
