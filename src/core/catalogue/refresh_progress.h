#pragma once

#include <QObject>
#include <QString>

#include <memory>

// How far the running refresh of a catalogue has come, for a screen with nothing stored to show
// meanwhile: the answer's bytes as they arrive, then the rows as they are written. Lives on the UI
// thread; the database worker reports through storedFromWorker, which queues the report to it.
class RefreshProgress : public QObject {
    Q_OBJECT
public:
    struct Value {
        qint64 received = 0;
        qint64 total = -1;  // the answer's length, -1 while unknown
        qint64 stored = -1; // -1 until the first rows are written
    };

    const Value& value() const { return value_; }

    // A new refresh: nothing received, nothing stored.
    void start();
    // Changes are told in steps (a hundredth of a known length, else every 512 KiB): the network
    // reports every few kilobytes, far more often than a screen needs.
    void setReceived(qint64 received, qint64 total);
    void setStored(qint64 rows);

    static void storedFromWorker(const std::shared_ptr<RefreshProgress>& progress, qint64 rows);

Q_SIGNALS:
    void changed();

private:
    Value value_;
    qint64 toldReceived_ = 0;
};

// "n Mo reçus (sur m Mo)" in the user's language, one decimal: what a screen shows while the answer comes.
// A few kilobytes read as 0,1 Mo, never as 0,0 of 0,0.
QString receivedText(qint64 received, qint64 total);
