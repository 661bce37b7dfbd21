#pragma once

#include "features/catalogue/presentation/catalogue_detail_controller.h"

#include <memory>
#include <type_traits>
#include <utility>

// Binds a title's page to its kind of detail controller (`Bloc`, whose state has a kind and a message and
// whose event carries the title's id) and to its services (`Services`, holding at least `bloc` and `push`).
template <class Bloc, class Services>
class CatalogueDetailBinding : public CatalogueDetailController {
public:
    using Dependencies = Services;
    using State = std::decay_t<decltype(std::declval<const Bloc&>().state())>;

    using CatalogueDetailController::CatalogueDetailController;

    // Tests hand in their own; one made by QML asks for its own when complete.
    void setDependencies(Dependencies dependencies) {
        replacing(dependencies);
        services_ = std::move(dependencies);
        complete_ = true;
        start();
    }

    LoadStatus::Value status() const override {
        if (!services_.bloc) return LoadStatus::Loading;
        switch (services_.bloc->state().kind()) {
        case State::Kind::success: return LoadStatus::Success;
        case State::Kind::error: return LoadStatus::Error;
        default: return LoadStatus::Loading;
        }
    }
    QString message() const override { return services_.bloc ? services_.bloc->state().message() : QString(); }

protected:
    // The id of the title the page asks for.
    virtual QString shownId() const = 0;
    virtual void onState(const State& state) = 0;
    // Called before `next` takes the place of the services held.
    virtual void replacing(const Dependencies& next) { Q_UNUSED(next); }

    void start() override {
        if (!services_.bloc) return;
        if (!connected_) {
            connect(services_.bloc.get(), &Bloc::stateChanged, this, [this](const State& state) { onState(state); });
            connected_ = true;
        }
        services_.bloc->add(typename Bloc::Event{shownId()});
    }
    void push(const QString& location, const QVariant& extra) override {
        if (services_.push) services_.push(location, extra);
    }

    Dependencies services_;

private:
    bool connected_ = false;
};
