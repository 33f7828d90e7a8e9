// ModalLayer: a full-screen layer that claims and swallows every touch while it is on the screen;
// only its own children (drawn above it) still get touches. The pause screen builds on it.
#pragma once

#include "engine/core/create_helpers.h"
#include "engine/core/layer.h"

namespace pelmora {

class ModalLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(ModalLayer)

    bool init() override;
    // Registers a fresh swallowing listener each time the layer enters.
    void onEnter() override;
    // Drops every listener of the layer.
    void onExit() override;

    // Removes the layer from its parent, with clean-up.
    virtual void menuCloseCallBack(engine::Ref* sender);

protected:
    ModalLayer() = default;
};

}  // namespace pelmora
