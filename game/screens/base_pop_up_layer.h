// BasePopUpLayer: the translucent panel under every pop-up. It dims what lies below and claims
// (and swallows) the touches that land on it, so the screen beneath stays still while it shows.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/base/ref_ptr.h"
#include "engine/core/node.h"
#include "engine/math/color.h"
#include "engine/render/blend_func.h"

#include "engine/input/event_listener_touch_one_by_one.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

namespace pelmora {

class BasePopUpLayer : public engine::Node {
public:
    // Window-sized, black at opacity 100.
    static BasePopUpLayer* create();
    // Window-sized, in `color` (alpha is the opacity).
    static BasePopUpLayer* create(const engine::Color4B& color);
    static BasePopUpLayer* create(const engine::Color4B& color, float width, float height);

    // Plain form: window-sized black at opacity 100. Subclasses build on this one.
    bool init() override;
    virtual bool initWithColor(const engine::Color4B& color);
    virtual bool initWithColor(const engine::Color4B& color, float width, float height);

    // "<BasePopUpLayer | Tag = n>".
    std::string getDescription() const;

    void setContentSize(const engine::Size& size) override;
    void changeWidthAndHeight(float width, float height);
    void changeWidth(float width);
    void changeHeight(float height);

    // The four corner colours follow the displayed colour and opacity.
    virtual void updateColor();
    // Claims a touch that lands on the panel (edges included).
    virtual bool onTouchBegin(engine::Touch* touch, engine::Event* event);
    virtual const engine::BlendFunc& getBlendFunc() const { return blend_; }
    virtual void setBlendFunc(const engine::BlendFunc& blend) { blend_ = blend; }
    // Switches the panel's touch listener on or off (no effect once it has left the screen).
    virtual void setTouchEnable(bool enabled);

    // Fade `node` in from transparent (0.15 s), then call `done` when given.
    static void animateIn(engine::Node* node, const std::function<void()>& done);
    // Fade `node` out (0.15 s), then call `done` when given.
    static void animateOut(engine::Node* node, const std::function<void()>& done);

    void setColor(const engine::Color3B& color) override;
    void setOpacity(uint8_t opacity) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const engine::Color3B& parentColor) override;

    void draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWorld) override;
    void onEnter() override;
    // The listener goes for good: a panel put back on the screen no longer blocks touches.
    void onExit() override;

    // Null once the panel has left the screen.
    engine::EventListenerTouchOneByOne* getTouchListener() const { return listener_.get(); }
    // Bottom-left, bottom-right, top-left, top-right of the content box.
    const std::array<engine::Vec2, 4>& getCornerVertices() const { return corners_; }
    const std::array<engine::Color4F, 4>& getCornerColors() const { return cornerColors_; }
    // Where the corners were drawn last frame, in world space.
    const std::array<engine::Vec2, 4>& getWorldVertices() const { return worldVertices_; }

protected:
    BasePopUpLayer();

private:
    // Registered at creation; kept until the panel leaves the screen.
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
    engine::BlendFunc blend_ = engine::BlendFunc::alphaPremultiplied();
    std::array<engine::Vec2, 4> corners_{};
    std::array<engine::Color4F, 4> cornerColors_{};
    std::array<engine::Vec2, 4> worldVertices_{};
};

}  // namespace pelmora
