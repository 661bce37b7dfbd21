/*
 * Fits the shared catalogue screen to series: its bloc and sort mode, the text for the stored
 * count and the route of a detail page.
 */
#pragma once

#include "features/catalogue/presentation/catalogue_screen_binding.h"
#include "features/series/presentation/series_bloc.h"
#include "shared/wiring.h"

// The series catalogue screen's side of its `SeriesBloc`.
class SeriesScreenController : public CatalogueScreenBinding<SeriesBloc, SeriesSortMode> {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit SeriesScreenController(QObject* parent = nullptr);
    QString storedText(int count) const override { return S::of()->seriesStored(count); }
    QString detailRoute(const QString& id) const override { return QStringLiteral("/series/") + id; }

protected:
    void wire() override;
};

// An explicit specialisation has to be declared before its first use, hence here in the header.
template <>
SeriesScreenController::Dependencies wiredDependencies<SeriesScreenController>();
