// The pop-up panel: its colour quad, its touch claim and the fades pop-ups come and go with.
#include "game/screens/base_pop_up_layer.h"

#include <cstdio>

#include "engine/actions/call_func.h"
#include "engine/actions/fade_in.h"
#include "engine/actions/fade_out.h"
#include "engine/actions/sequence.h"
#include "engine/core/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener_touch_one_by_one.h"
#include "engine/input/touch.h"
#include "engine/render/renderer.h"

namespace pelmora {

namespace {
// Shared by animateIn and animateOut, so a pop-up takes as long to come as to go.
constexpr float kFadeSeconds = 0.15f;
// Out of 255, so the plain panel covers the screen below at about 39 percent.
constexpr uint8_t kDefaultOpacity = 100;
}  // namespace

BasePopUpLayer::BasePopUpLayer() = default;

BasePopUpLayer* BasePopUpLayer::create() {
    auto* layer = new BasePopUpLayer();
    // A layer whose init fails is deleted before autorelease is reached, so it is never both
    // deleted here and handed to the pool.
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

BasePopUpLayer* BasePopUpLayer::create(const engine::Color4B& color) {
    auto* layer = new BasePopUpLayer();
    if (!layer->initWithColor(color)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

BasePopUpLayer* BasePopUpLayer::create(const engine::Color4B& color, float width, float height) {
    auto* layer = new BasePopUpLayer();
    if (!layer->initWithColor(color, width, height)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool BasePopUpLayer::init() { return initWithColor(engine::Color4B(0, 0, 0, kDefaultOpacity)); }

// The three init forms form a chain: the plain one supplies the colour, this one the window size,
// and the last one does the work. All are virtual, so an override further down the chain also
// serves the shorter forms.
bool BasePopUpLayer::initWithColor(const engine::Color4B& color) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool BasePopUpLayer::initWithColor(const engine::Color4B& color, float width, float height) {
    if (!engine::Node::init()) return false;
    // The corner colours carry red, green and blue that are not multiplied by alpha, so the
    // member's premultiplied default has to be replaced.
    blend_ = engine::BlendFunc::alphaNonPremultiplied();
    engine::Node::setColor(engine::Color3B(color.r, color.g, color.b));
    engine::Node::setOpacity(color.a);
    // Runs once both colour and alpha are set, so the corners pick up the pair together.
    updateColor();
    setContentSize(engine::Size(width, height));

    // Only one listener per panel: a second init (a subclass calling the plain one) reuses it.
    if (!listener_) {
        engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
        // A touch claimed by onTouchBegin goes no further; one it turns down can still reach
        // listeners below.
        listener->setSwallowTouches(true);
        // Goes through the virtual onTouchBegin, so a subclass can change which touches are
        // claimed without registering a listener of its own.
        listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
            return onTouchBegin(touch, event);
        };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
        listener_ = listener;
    }
    return true;
}

std::string BasePopUpLayer::getDescription() const {
    char text[64];
    std::snprintf(text, sizeof text, "<BasePopUpLayer | Tag = %d>", getTag());
    return text;
}

void BasePopUpLayer::setContentSize(const engine::Size& size) {
    // draw reads the corners in this order, row by row and not around the edge: a 320 by 480 panel
    // gives (0,0), (320,0), (0,480), (320,480). Setting the size on Node alone would leave the
    // drawn quad at its old size.
    corners_ = {engine::Vec2(0, 0), engine::Vec2(size.width, 0), engine::Vec2(0, size.height),
                engine::Vec2(size.width, size.height)};
    engine::Node::setContentSize(size);
}

void BasePopUpLayer::changeWidthAndHeight(float width, float height) { setContentSize(engine::Size(width, height)); }

void BasePopUpLayer::changeWidth(float width) { setContentSize(engine::Size(width, getContentSize().height)); }

void BasePopUpLayer::changeHeight(float height) { setContentSize(engine::Size(getContentSize().width, height)); }

void BasePopUpLayer::updateColor() {
    // Uses the displayed values, which include what the parents contribute, and not the panel's
    // own. A displayed opacity of 100 becomes 100 / 255, about 0.39.
    const engine::Color3B& c = getDisplayedColor();
    const engine::Color4F colour(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, getDisplayedOpacity() / 255.0f);
    cornerColors_.fill(colour);
}

bool BasePopUpLayer::onTouchBegin(engine::Touch* touch, engine::Event*) {
    // Testing in the panel's own space lets the same comparison hold wherever the panel is moved
    // or scaled. On a panel 320 wide, x = 320 is claimed and x = 320.5 is not.
    const engine::Vec2 local = convertToNodeSpace(touch->getLocation());
    const engine::Size& size = getContentSize();
    return local.x >= 0 && local.x <= size.width && local.y >= 0 && local.y <= size.height;
}

void BasePopUpLayer::setTouchEnable(bool enabled) {
    if (listener_) listener_->setEnabled(enabled);
}

void BasePopUpLayer::animateIn(engine::Node* node, const std::function<void()>& done) {
    // With no node nothing runs, and `done` is not called either, so a caller must not rely on it
    // in that case.
    if (!node) return;
    // Made transparent before the action starts, so the node is not seen at full opacity first.
    node->setOpacity(0);
    if (done) {
        node->runAction(engine::Sequence::create(engine::FadeIn::create(kFadeSeconds), engine::CallFunc::create(done)));
    } else {
        node->runAction(engine::FadeIn::create(kFadeSeconds));
    }
}

void BasePopUpLayer::animateOut(engine::Node* node, const std::function<void()>& done) {
    if (!node) return;
    if (done) {
        // The node stays in the tree after the fade; removing it is up to `done`.
        node->runAction(engine::Sequence::create(engine::FadeOut::create(kFadeSeconds), engine::CallFunc::create(done)));
    } else {
        node->runAction(engine::FadeOut::create(kFadeSeconds));
    }
}

void BasePopUpLayer::setColor(const engine::Color3B& color) {
    engine::Node::setColor(color);
    // draw takes its colours from cornerColors_, so each setter that changes colour or opacity has
    // to refresh them.
    updateColor();
}

void BasePopUpLayer::setOpacity(uint8_t opacity) {
    engine::Node::setOpacity(opacity);
    updateColor();
}

void BasePopUpLayer::updateDisplayedOpacity(uint8_t parentOpacity) {
    engine::Node::updateDisplayedOpacity(parentOpacity);
    // A change that comes down from a parent arrives here and not through setOpacity, so the
    // corners are refreshed here too.
    updateColor();
}

void BasePopUpLayer::updateDisplayedColor(const engine::Color3B& parentColor) {
    engine::Node::updateDisplayedColor(parentColor);
    updateColor();
}

void BasePopUpLayer::draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWorld) {
    // Done before the size check, so getWorldVertices stays current even for an empty panel that
    // draws nothing.
    for (std::size_t i = 0; i < corners_.size(); ++i) worldVertices_[i] = nodeToWorld.apply(corners_[i]);
    const engine::Size& size = getContentSize();
    if (size.width <= 0 || size.height <= 0) return;
    engine::TexturedVertex quad[4];
    for (std::size_t i = 0; i < 4; ++i) {
        quad[i].position = worldVertices_[i];
        quad[i].color = engine::Color4B(cornerColors_[i]);
        quad[i].texCoords = engine::Vec2(0, 0);
    }
    // No texture is passed, so the corner colours alone fill the quad and the texture coordinates
    // can all be zero.
    renderer.addQuad(nullptr, blend_, quad);
}

void BasePopUpLayer::onEnter() { engine::Node::onEnter(); }

void BasePopUpLayer::onExit() {
    if (listener_) {
        // Switched off and removed while listener_ still holds it; the pointer is cleared last
        // because the removal needs it. From then on setTouchEnable does nothing.
        listener_->setEnabled(false);
        getEventDispatcher()->removeEventListener(listener_.get());
        listener_ = nullptr;
    }
    engine::Node::onExit();
}

}  // namespace pelmora
