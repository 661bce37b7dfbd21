/*
 * Adapts the shared catalogue screen to movies by supplying the stored-count text, the detail
 * route and the wiring.
 */
#pragma once

#include "features/catalogue/presentation/catalogue_screen_binding.h"
#include "features/vod/presentation/vod_bloc.h"
#include "shared/wiring.h"

// The movie catalogue screen's side of its `VodBloc`.
class VodScreenController : public CatalogueScreenBinding<VodBloc, VodSortMode> {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit VodScreenController(QObject* parent = nullptr);
    QString storedText(int count) const override { return S::of()->moviesStored(count); }
    QString detailRoute(const QString& id) const override { return QStringLiteral("/vod/") + id; }

protected:
    void wire() override;
};

// Has to be declared before its first use, or that call would instantiate the primary template
// instead.
template <>
VodScreenController::Dependencies wiredDependencies<VodScreenController>();
