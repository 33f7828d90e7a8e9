// LayerColor: a layer that fills its content box with one colour (dimmers, fades, backgrounds).
#pragma once

#include "engine/core/layer.h"
#include "engine/render/blend_func.h"

namespace engine {

class LayerColor : public Layer {
public:
    // A new, autoreleased, transparent black layer covering the window.
    static LayerColor* create();
    // A layer of this colour (alpha becomes the opacity) covering the window.
    static LayerColor* create(const Color4B& color);
    // A layer of this colour and size.
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    // Changes only the width / the height of the content box.
    void changeWidth(float width);
    void changeHeight(float height);
    // How the colour blends over what is below (default: non-premultiplied alpha).
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    // Fills the content box with the displayed colour and opacity.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    LayerColor();

private:
    BlendFunc blend_;
};

}  // namespace engine
