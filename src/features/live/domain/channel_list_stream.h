#pragma once

#include "core/catalogue/channel.h"

#include <QList>
#include <QObject>

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>

// Channels taken once, or listened to: a new list after every change of the stored channels.
struct ChannelListStream {
    using OnData = std::function<void(const QList<Channel>&)>;
    using OnError = std::function<void(std::exception_ptr)>;
    // Returns the function that stops the listening (it stops as well when `context` goes).
    using Listen = std::function<std::function<void()>(QObject* context, OnData, OnError)>;

    std::function<QCoro::Task<QList<Channel>>()> first;
    Listen listen;
};
