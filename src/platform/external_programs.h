#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

// Starting other programs and handing addresses to the system. Programs are started by absolute path
// with an argument list (never through a shell), detached: they outlive the caller and the app, and
// their output is discarded.
class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;

    // The absolute path of an installed program: on PATH first, then in the given folders. Empty when
    // none is found.
    virtual QString findProgram(const QString& name, const QStringList& usualFolders) const = 0;
    // True once the program has started.
    virtual bool startDetached(const QString& absolutePath, const QStringList& arguments) = 0;

    static std::shared_ptr<ProcessRunner> system();
};

// Opens an address with the program the system has registered for its scheme.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    // False when the system found nothing to open it with.
    virtual bool open(const QUrl& address) = 0;

    static std::shared_ptr<UrlOpener> system();
};

// Where the VLC media player is usually installed on this platform.
QStringList vlcInstallFolders();
