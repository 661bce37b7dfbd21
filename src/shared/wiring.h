#pragma once

// A component QML makes cannot take its collaborators in a constructor, and a screen must not go looking for
// them itself: once complete, it asks for them here. The answer for each component is defined in its feature's
// file under src/app/wiring/, from what the application registered, so src/app stays the one place that reads
// the container. A test hands its own in through the component's setDependencies before completion, and the
// component then never asks.
//
// Each component declares its specialisation next to its class:
//     template <> ActorController::Dependencies wiredDependencies<ActorController>();
template <typename Component>
typename Component::Dependencies wiredDependencies();
