/*
 * Finds and starts other programs through Qt and hands addresses to the desktop, behind two
 * interfaces whose system() factories give out the classes defined here. The folders from
 * vlcInstallFolders() suit findProgram() as places to try after PATH, and the absolute path it
 * returns is what startDetached() needs. Neither class holds state.
 */
#include "platform/external_programs.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

class SystemProcessRunner final : public ProcessRunner {
public:
    QString findProgram(const QString& name, const QStringList& usualFolders) const override {
        QString found = QStandardPaths::findExecutable(name);
        // Given folders, findExecutable searches those alone and not PATH, hence two calls.
        if (found.isEmpty()) found = QStandardPaths::findExecutable(name, usualFolders);
        return found.isEmpty() ? QString() : QFileInfo(found).absoluteFilePath();
    }

    bool startDetached(const QString& absolutePath, const QStringList& arguments) override {
        // A bare name would be resolved through PATH at launch, so it is refused, as is the empty
        // string findProgram() returns for a miss.
        if (!QFileInfo(absolutePath).isAbsolute()) return false;
        QProcess process;
        process.setProgram(absolutePath);
        process.setArguments(arguments);
        process.setStandardInputFile(QProcess::nullDevice());
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        return process.startDetached();
    }
};

class SystemUrlOpener final : public UrlOpener {
public:
    bool open(const QUrl& address) override { return QDesktopServices::openUrl(address); }
};

} // namespace

std::shared_ptr<ProcessRunner> ProcessRunner::system() { return std::make_shared<SystemProcessRunner>(); }

std::shared_ptr<UrlOpener> UrlOpener::system() { return std::make_shared<SystemUrlOpener>(); }

QStringList vlcInstallFolders() {
#ifdef Q_OS_WIN
    QStringList folders;
    // In a 32-bit process ProgramFiles names the x86 folder and ProgramW6432 the 64-bit one. Two
    // variables may name the same folder, which is then listed twice.
    for (const char* variable : {"ProgramFiles", "ProgramFiles(x86)", "ProgramW6432"}) {
        const QString root = qEnvironmentVariable(variable);
        if (!root.isEmpty()) folders << QDir(root).filePath(QStringLiteral("VideoLAN/VLC"));
    }
    return folders;
#elif defined(Q_OS_MACOS)
    return {QStringLiteral("/Applications/VLC.app/Contents/MacOS")};
#else
    return {QStringLiteral("/usr/bin"), QStringLiteral("/usr/local/bin"), QStringLiteral("/snap/bin")};
#endif
}
