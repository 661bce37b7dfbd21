// Times the hidden-categories dialog over 10,000 categories: its build once the three catalogues
// arrive (sections, pruning, rows), a search, and the France filter with the rows it redraws.
//
//   category_picker_bench [--benchmark_* options]

#include "features/settings/presentation/category_picker_model.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

// The sum of the three catalogues in Fixture, whose ids run from 0 to 9999; adding it to an id
// therefore leads past the last one.
constexpr int kCategories = 10000;

// Ids count up from `offset`, while the names restart at 0 in each catalogue: with offset 5000, i
// = 12 gives id 5012 and "VOSTFR Films 12".
QList<Category> makeCatalogue(int count, int offset) {
    static const char* const patterns[] = {"FR| TF1 HD %1", "UK Sports %1", "VOSTFR Films %1", "Cinéma été %1",
                                           "تلفزيون %1",    "DE Kino %1",   "France Docs %1",  "KARAOKE %1",
                                           "Netflix US %1", "Séries-FR %1"};
    QList<Category> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list.append({QString::number(offset + i), QString::fromUtf8(patterns[i % 10]).arg(i)});
    return list;
}

// Never suspends, so the list is ready as soon as the call returns and no waiting for a source
// enters the timings.
QCoro::Task<QList<Category>> give(QList<Category> list) { co_return list; }

// Live 5,000, movies 3,000, series 2,000; the stored set holds 3,000 ids, a third of them stale.
struct Fixture {
    QList<Category> live = makeCatalogue(5000, 0);
    QList<Category> movies = makeCatalogue(3000, 5000);
    QList<Category> series = makeCatalogue(2000, 8000);
    QStringList hidden;
    Fixture() {
        // Every third id is moved out of the catalogues: i = 1 gives 4, a live category, but i = 3
        // gives 12 + 10000 = 10012, which none has.
        for (int i = 0; i < 3000; ++i) hidden << QString::number(i * 4 + (i % 3 == 0 ? kCategories : 0));
    }
    std::unique_ptr<CategoryPickerModel> open() const {
        auto model = std::make_unique<CategoryPickerModel>();
        // The lambdas hold their own lists, which share the fixture's data until one is changed,
        // so capturing them copies no categories.
        model->setDependencies(
            {{[l = live] { return give(l); }, [m = movies] { return give(m); }, [s = series] { return give(s); }}});
        model->setColumns(5);
        model->open(hidden);
        return model;
    }
};

// The model is made, opened, expanded and destroyed inside the loop, so all four count; only the
// fixture is left out.
void BM_Build(benchmark::State& state) {
    const Fixture fixture;
    for (auto _ : state) {
        auto model = fixture.open();
        for (int s = 0; s < 3; ++s) model->toggleExpanded(s);
        benchmark::DoNotOptimize(model->rowCount());
    }
}
BENCHMARK(BM_Build)->Unit(benchmark::kMillisecond);

void BM_Search(benchmark::State& state) {
    const Fixture fixture;
    auto model = fixture.open();
    int i = 0;
    for (auto _ : state) {
        // Alternates two queries so that no pass repeats the one before it; the figure is a mean
        // over both.
        model->setQuery((i++ % 2) ? QStringLiteral("FR") : QStringLiteral("été 12"));
        benchmark::DoNotOptimize(model->rowCount());
    }
}
BENCHMARK(BM_Search)->Unit(benchmark::kMillisecond);

void BM_France(benchmark::State& state) {
    const Fixture fixture;
    auto model = fixture.open();
    for (int s = 0; s < 3; ++s) model->toggleExpanded(s);
    for (auto _ : state) {
        // Undoes the previous pass, so that each filter starts from the same selection; its cost
        // is part of the figure.
        model->reset();
        model->applyFranceFilter();
        benchmark::DoNotOptimize(model->hiddenCount());
    }
}
BENCHMARK(BM_France)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Reads the --benchmark_* options and takes them out of argv, so it has to come before the run
    // they control.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
