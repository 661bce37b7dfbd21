#pragma once

#include "core/state/player_args.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class PlayerEngine;

// One stream of the multi-screen view with an engine player of its own, made with the cell and freed
// with it: a new stream is a new cell. UI thread only.
//
// Freeing the player stops it first, so its sound ends at once even while a video item's renderer
// still holds the engine's core; the renderer frees its render context before it lets go of that core,
// and the engine clears libmpv's wake-up callback when it goes, so nothing reaches a freed cell.
class MultiScreenCell : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the multi-screen controller")
    Q_PROPERTY(QString title READ title CONSTANT FINAL)
    // The engine for the cell's video item; null once the cell is disposed.
    Q_PROPERTY(QObject* player READ player NOTIFY playerChanged FINAL)
    Q_PROPERTY(bool buffering READ buffering NOTIFY bufferingChanged FINAL)
    // From the cell's making until its stream shows a frame or fails.
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged FINAL)
    // The stream could not be opened, or broke off: the cell says so until it is replaced.
    Q_PROPERTY(bool failed READ failed NOTIFY stateChanged FINAL)
public:
    // Stored address in, openable address out.
    using Resolver = std::function<QCoro::Task<QString>(QString)>;

    MultiScreenCell(PlayerArgs args, std::unique_ptr<PlayerEngine> engine, QObject* parent = nullptr);
    ~MultiScreenCell() override;

    const PlayerArgs& args() const { return args_; }
    QString title() const { return args_.title; }
    QObject* player() const;
    PlayerEngine* engine() const { return engine_.get(); }
    bool buffering() const { return buffering_; }
    bool loading() const { return !frameShown_ && !failed_ && engine_; }
    bool failed() const { return failed_; }
    bool isDisposed() const { return !engine_; }

    // Resolves the entry's address and opens it; an address outside the playable schemes is never
    // handed to the engine (the cell stays dark). Completes once the engine was asked to open.
    QCoro::Task<> open(Resolver resolve);
    void setVolume(double volume);
    void dispose();

Q_SIGNALS:
    void playerChanged();
    void bufferingChanged();
    // The cell's stream shows its first frame.
    void firstFrame();
    void stateChanged();

private:
    // Stops and frees the engine without telling anyone (also from the destructor).
    void release();
    void fail();

    PlayerArgs args_;
    std::unique_ptr<PlayerEngine> engine_;
    bool buffering_ = false;
    bool frameShown_ = false;
    bool failed_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
