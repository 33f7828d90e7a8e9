// LayerColor.
#include "engine/core/layer_color.h"

#include "engine/core/director.h"
#include "engine/render/renderer.h"

namespace engine {

// The blend function suits colours whose red, green and blue are not multiplied by alpha, which is
// how draw() passes them.
LayerColor::LayerColor() : blend_(BlendFunc::alphaNonPremultiplied()) {}

LayerColor* LayerColor::create() {
    auto* layer = new LayerColor();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

LayerColor* LayerColor::create(const Color4B& color) {
    auto* layer = new LayerColor();
    if (!layer->initWithColor(color)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    if (!layer->initWithColor(color, width, height)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Plain create() ends here, giving a window-sized layer that shows nothing until it gets a colour
// and an opacity.
bool LayerColor::init() { return initWithColor(Color4B::TRANSPARENT); }

bool LayerColor::initWithColor(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // The base version is named explicitly, as an unqualified init() would call back into this
    // function without end. It also sets the window size, so the requested size has to be set
    // afterwards.
    if (!Layer::init()) return false;
    // The colour is split: red, green and blue go to the node colour and alpha to its opacity, so
    // each can be changed separately later.
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize({width, height});
    return true;
}

void LayerColor::changeWidth(float width) { setContentSize({width, getContentSize().height}); }

void LayerColor::changeHeight(float height) { setContentSize({getContentSize().width, height}); }

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const Size& size = getContentSize();
    // A layer that would leave no pixels adds nothing to the renderer.
    if (getDisplayedOpacity() == 0 || size.width <= 0.0f || size.height <= 0.0f) return;
    renderer.addSolidRect({0, 0, size.width, size.height}, Color4B(getDisplayedColor(), getDisplayedOpacity()),
                          nodeToWorld, blend_);
}

}  // namespace engine
