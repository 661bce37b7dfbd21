#pragma once

#include "shared/load_status.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>
#include <type_traits>
#include <utility>

// What a title's page holds of its kind: its services (`Services`, with at least `bloc` and `push`) and the
// kind's detail controller (`Bloc`, whose state has a kind and a message and whose event carries the title's
// id). A page derives from CatalogueDetailController first, so that QML sees the properties they share, and
// from this second.
template <class Bloc, class Services>
class CatalogueDetailBinding {
public:
    using Dependencies = Services;
    using State = std::decay_t<decltype(std::declval<const Bloc&>().state())>;

protected:
    LoadStatus::Value blocStatus() const {
        if (!services_.bloc) return LoadStatus::Loading;
        switch (services_.bloc->state().kind()) {
        case State::Kind::success: return LoadStatus::Success;
        case State::Kind::error: return LoadStatus::Error;
        default: return LoadStatus::Loading;
        }
    }
    QString blocMessage() const { return services_.bloc ? services_.bloc->state().message() : QString(); }
    // Asks the bloc for the title `id`; the first time, `page` starts following its states.
    template <class Page>
    void askBloc(Page* page, const QString& id) {
        if (!services_.bloc) return;
        if (!connected_) {
            QObject::connect(services_.bloc.get(), &Bloc::stateChanged, page,
                             [page](const State& state) { page->onState(state); });
            connected_ = true;
        }
        services_.bloc->add(typename Bloc::Event{id});
    }
    void pushWith(const QString& location, const QVariant& extra) const {
        if (services_.push) services_.push(location, extra);
    }

    Services services_;

private:
    bool connected_ = false;
};
