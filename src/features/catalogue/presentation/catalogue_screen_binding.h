#pragma once

#include "core/catalogue/category.h"
#include "features/catalogue/presentation/catalogue_list_signals.h"
#include "features/catalogue/presentation/catalogue_screen_controller.h"
#include "features/catalogue/presentation/catalogue_sort.h"
#include "l10n/s.h"

#include <memory>
#include <optional>

// Binds a catalogue screen to its kind of list controller (`Bloc`) and sort (`Mode`).
template <class Bloc, class Mode>
class CatalogueScreenBinding : public CatalogueScreenController {
public:
    using State = typename Bloc::State;
    using Item = typename Bloc::Item;
    using Traits = typename Bloc::TraitsType;

    using CatalogueScreenController::CatalogueScreenController;
    ~CatalogueScreenBinding() override {
        if (bloc_) bloc_->close();
    }

    struct Dependencies {
        // Made per visit and closed with the screen.
        std::shared_ptr<Bloc> bloc;
        // Where the grid size is kept.
        std::shared_ptr<PreferencesStore> preferences;
    };

    // Tests give theirs and start the controller themselves; a screen made by QML asks for a new one when it
    // completes, and starts it.
    void setDependencies(Dependencies dependencies) {
        usePreferences(std::move(dependencies.preferences));
        if (bloc_) disconnect(bloc_.get(), nullptr, this, nullptr);
        bloc_ = std::move(dependencies.bloc);
        applied_.reset();
        if (!bloc_) return;
        connect(bloc_.get(), &CatalogueListSignals::stateChanged, this, [this] { onState(); });
        connect(bloc_.get(), &CatalogueListSignals::pagingChanged, this, [this] { resort(); });
        onState();
    }
    Bloc* bloc() const { return bloc_.get(); }
    const SortCache<Item, Mode>& sortCache() const { return cache_; }

    LoadStatus::Value status() const override {
        switch (bloc_ ? bloc_->state().kind() : State::Kind::initial) {
        case State::Kind::initial: return LoadStatus::Initial;
        case State::Kind::loading: return LoadStatus::Loading;
        case State::Kind::success: return LoadStatus::Success;
        case State::Kind::error: return LoadStatus::Error;
        }
        return LoadStatus::Initial;
    }
    QString errorMessage() const override { return bloc_ ? bloc_->state().message() : QString(); }
    QString refreshError() const override {
        return bloc_ && bloc_->state().isSuccess() ? bloc_->state().fields().refreshError : QString();
    }
    bool hasController() const override { return bloc_ != nullptr; }
    QStringList sortLabels() const override {
        const auto s = S::of();
        QStringList out;
        for (int i = 0; i < kSortModeCount; ++i) out << label(Mode(i), *s);
        return out;
    }
    void retry() override {
        if (bloc_) bloc_->add(typename Traits::Started{});
    }
    // The toolbar's ⟳ over the error view starts again: there is no list to refresh in place.
    void refresh() override {
        if (!bloc_) return;
        if (bloc_->state().kind() == State::Kind::error) bloc_->add(typename Traits::Started{});
        else bloc_->add(typename Traits::Refreshed{});
    }

protected:
    void sendCategory(std::optional<QString> id) override {
        if (bloc_) bloc_->add(typename Traits::CategorySelected{std::move(id)});
    }
    void sendSearch(const QString& text) override {
        if (bloc_) bloc_->add(typename Traits::Searched{text});
    }
    void sendLoadMore() override {
        if (bloc_) bloc_->add(typename Traits::LoadMore{});
    }
    void sendFavorite(const QString& id) override {
        if (bloc_) bloc_->add(typename Traits::FavoriteToggled{id});
    }
    bool readyForMore() const override { return morePages() && !bloc_->isLoadingMore(); }
    bool loadingMore() const override { return morePages() && bloc_->isLoadingMore(); }
    // What a screen's wire() does with the dependencies it was given.
    void startWith(Dependencies dependencies) {
        setDependencies(std::move(dependencies));
        if (bloc_) bloc_->add(typename Traits::Started{});
    }
    void resort() override {
        if (!bloc_ || !bloc_->state().isSuccess()) {
            showPosters({}, false);
            return;
        }
        const QList<Item>& sorted = cache_.sorted(bloc_->state().fields().items, Mode(sortMode()));
        QList<PosterEntry> entries;
        entries.reserve(sorted.size());
        for (const Item& i : sorted)
            entries << PosterEntry{i.id, i.name, i.coverUrl.value_or(QString()), i.rating, i.isFavorite};
        showPosters(entries, morePages());
    }

private:
    // The shown list goes on in pages not read yet; a search result never does.
    bool morePages() const { return bloc_ && bloc_->state().isSuccess() && bloc_->hasMore() && !bloc_->searching(); }

    void onState() {
        const State& state = bloc_->state();
        // A state equal to the one shown changes nothing on screen.
        if (applied_ && *applied_ == state) return;
        applied_ = state;
        QList<Category> categories;
        QVariant selected = QVariant::fromValue(nullptr);
        if (state.isSuccess()) {
            categories = state.fields().categories;
            if (state.fields().selectedCategoryId) selected = *state.fields().selectedCategoryId;
        }
        applyFields(categories, selected, state.isSuccess() && state.fields().isRefreshing);
        FirstLoad load;
        if (state.isSuccess() && state.fields().isFirstLoad)
            load = {true, state.fields().loadReceived, state.fields().loadTotal, state.fields().loadStored};
        applyFirstLoad(load);
        resort();
        Q_EMIT stateChanged();
    }

    std::shared_ptr<Bloc> bloc_;
    std::optional<State> applied_;
    SortCache<Item, Mode> cache_;
};
