#pragma once

#include "platform/log.h"

#include <QStringList>
#include <QtGlobal>

#include <string>

// Collects every log line written while it lives.
class LogCapture {
public:
    LogCapture() : id_(klog::addSink([this](const QString& l) { lines_ << l; })) {}
    ~LogCapture() { klog::removeSink(id_); }
    const QStringList& lines() const { return lines_; }
    int count(const QString& prefix) const {
        int n = 0;
        for (const auto& l : lines_) n += l.startsWith(prefix) ? 1 : 0;
        return n;
    }

private:
    int id_;
    QStringList lines_;
};

// Collects the warnings Qt itself writes while it lives (QML binding loops, views' complaints), for a
// step that must leave none.
class QtWarningCapture {
public:
    QtWarningCapture() {
        taken().clear();
        previous_ = qInstallMessageHandler(&keep);
    }
    ~QtWarningCapture() { qInstallMessageHandler(previous_); }
    const QStringList& warnings() const { return taken(); }
    std::string text() const { return taken().join(QLatin1Char('\n')).toStdString(); }

private:
    static QStringList& taken() {
        static QStringList list;
        return list;
    }
    static void keep(QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type != QtDebugMsg && type != QtInfoMsg) taken() << message;
    }
    QtMessageHandler previous_ = nullptr;
};
