// InputLayer: the full-screen layer under every control of a play. It starts a waiting play on the
// first completed tap and, once the play runs, reports each touch (which half of the screen, how
// far it moved) to its TouchDelegate. Touches the controls above it take never reach it.
#pragma once

#include <map>
#include <vector>

#include "engine/core/layer.h"
#include "engine/math/vec2.h"
#include "game/play/touch_delegate.h"

namespace pelmora {

class GameScene;
class TouchPoint;

class InputLayer : public engine::Layer {
public:
    using TouchStatus = pelmora::TouchStatus;

    static InputLayer* create();
    bool init() override;

    virtual TouchDelegate* getTouchDelegate() const { return touchDelegate_; }
    // Held, not owned; may be null.
    virtual void setTouchDelegate(TouchDelegate* delegate) { touchDelegate_ = delegate; }
    // Registers (true) or removes (false) this layer's touch listener.
    void setTouchEnabled(bool enabled) override;

    // Armed, and the layer sits in a play that has started and is not over.
    bool isInGame() const;
    // The parent's parent as a play scene, or null.
    GameScene* getGameScene() const;

    bool getIsArmed() const { return armed_; }
    TouchStatus getTouchStatus() const { return touchStatus_; }
    const engine::Vec2& getLastPosition() const { return lastPosition_; }
    // The markers of the all-at-once mode, by touch id, and the ids in arrival order.
    const std::map<int, TouchPoint*>& getTouchPoints() const { return touchPoints_; }
    const std::vector<int>& getTouchOrder() const { return touchOrder_; }
    // The colour of a touch id's marker in the all-at-once mode.
    static engine::Color3B colorForTouchId(int id);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event) override;

protected:
    InputLayer() = default;

private:
    void setTouchStatus(const engine::Vec2& position, bool touching);
    void setTouchMoved(const engine::Vec2& position);
    // The waiting play starts on the first completed tap.
    void armAndStart();
    engine::Touch* latestTouch(const std::vector<engine::Touch*>& touches) const;

    bool armed_ = false;
    TouchStatus touchStatus_ = TouchStatus::TouchNone;
    engine::Vec2 lastPosition_;
    TouchDelegate* touchDelegate_ = nullptr;
    std::map<int, TouchPoint*> touchPoints_;
    std::map<int, engine::Vec2> touchPositions_;
    std::vector<int> touchOrder_;
};

}  // namespace pelmora
