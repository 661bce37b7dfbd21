#pragma once

#include <QList>
#include <QObject>
#include <QVariant>

// Records each emission of a signal with its arguments (QSignalSpy without linking Qt Test).
class SignalRecorder {
public:
    template <class Sender, class... Args>
    SignalRecorder(const Sender* sender, void (Sender::*signal)(Args...)) {
        QObject::connect(sender, signal, &context_, [this](Args... args) {
            emissions_.append(QVariantList{QVariant::fromValue(std::decay_t<Args>(args))...});
        });
    }

    int count() const { return static_cast<int>(emissions_.size()); }
    const QVariantList& at(int i) const { return emissions_.at(i); }

private:
    QObject context_;
    QList<QVariantList> emissions_;
};
