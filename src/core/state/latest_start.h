#pragma once

#include <QtGlobal>

#include <memory>

// For controllers whose starts may overlap: each start takes a ticket, and only the latest ticket's
// outcome may be shown. A ticket also goes stale when the controller goes, so a load that outlives its
// screen touches nothing.
class LatestStart {
public:
    class Ticket {
    public:
        bool current() const { return *latest_ == number_; }

    private:
        friend class LatestStart;
        Ticket(std::shared_ptr<const quint64> latest, quint64 number) : latest_(std::move(latest)), number_(number) {}
        std::shared_ptr<const quint64> latest_;
        quint64 number_;
    };

    ~LatestStart() { *latest_ = 0; }

    Ticket take() { return Ticket(latest_, ++*latest_); }

private:
    std::shared_ptr<quint64> latest_ = std::make_shared<quint64>(0);
};
