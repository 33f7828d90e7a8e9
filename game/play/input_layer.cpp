// The touch layer of a play: the starting tap, the half-screen classification and the moves.
#include "game/play/input_layer.h"

#include <algorithm>

#include "engine/core/director.h"
#include "engine/input/touch.h"
#include "game/play/game_scene.h"
#include "game/play/touch_point.h"
#include "game/save/private_user_default.h"

namespace pelmora {

namespace {
constexpr const char* kDidShowHelpKey = "did_show_help";
}

// The layer is handed to the autorelease pool only after init() succeeds, so the failed case can
// delete it directly. A caller has to add the result to a parent or retain it to keep it.
InputLayer* InputLayer::create() {
    auto* layer = new InputLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool InputLayer::init() {
    if (!engine::Layer::init()) return false;
    // The mode is chosen before touches are enabled, so that the listener is registered as
    // one-by-one from the start.
    setTouchMode(TouchMode::OneByOne);
    setTouchEnabled(true);
    armed_ = false;
    touchStatus_ = TouchStatus::TouchNone;
    lastPosition_ = engine::Vec2();
    // Clears any earlier delegate, so the delegate has to be set after init().
    touchDelegate_ = nullptr;
    // When the hint was seen before, nothing waits for a tap: the scene starts the play itself.
    armed_ = PrivateUserDefault::getValue(kDidShowHelpKey, false);
    return true;
}

void InputLayer::setTouchEnabled(bool enabled) {
    // The engine layer's registration is the one this layer wants: a scene-graph listener on this
    // node, one-by-one with the swallow flag, or all-at-once.
    engine::Layer::setTouchEnabled(enabled);
}

// Depends on the layer sitting exactly two levels below the scene. With no parent, no grandparent,
// or a grandparent of another type the result is null, and callers test for that.
GameScene* InputLayer::getGameScene() const {
    engine::Node* parent = getParent();
    return parent ? dynamic_cast<GameScene*>(parent->getParent()) : nullptr;
}

// Gates every report of a single position, status or movement to the delegate. The raw touch lists
// of the all-at-once handlers are forwarded without it.
bool InputLayer::isInGame() const {
    if (!armed_) return false;
    const GameScene* scene = getGameScene();
    return scene && scene->getIsGameStart() && !scene->getIsGameOver();
}

engine::Color3B InputLayer::colorForTouchId(int id) {
    switch (id) {
        case 0: return engine::Color3B::YELLOW;
        case 1: return engine::Color3B::BLUE;
        case 2: return engine::Color3B::GREEN;
        case 3: return engine::Color3B::RED;
        case 4: return engine::Color3B{255, 0, 255};
        default: return engine::Color3B::WHITE;
    }
}

// The delegate's setTouchStatus() is called every time, its changeTouchStatus() only when the
// value differs from the stored one. The exact middle counts as left: on a 640-wide window x = 320
// gives TouchLeft and x = 321 gives TouchRight. With `touching` false the position is ignored.
void InputLayer::setTouchStatus(const engine::Vec2& position, bool touching) {
    TouchStatus status = TouchStatus::TouchNone;
    if (touching) {
        const float width = engine::Director::getInstance()->getWinSize().width;
        status = position.x <= width * 0.5f ? TouchStatus::TouchLeft : TouchStatus::TouchRight;
    }
    if (touchDelegate_) touchDelegate_->setTouchStatus(status);
    if (status != touchStatus_) {
        // Stored before the change is announced, so a delegate that reads getTouchStatus() in the
        // callback sees the new value.
        touchStatus_ = status;
        if (touchDelegate_) touchDelegate_->changeTouchStatus(status);
    }
}

// A stored position of (0, 0) means that there is none yet, so the first move reports a zero delta
// instead of a jump from the corner. After that, (100, 200) followed by (104, 197) reports (4,
// -3).
void InputLayer::setTouchMoved(const engine::Vec2& position) {
    engine::Vec2 delta;
    if (lastPosition_ != engine::Vec2()) delta = position - lastPosition_;
    lastPosition_ = position;
    if (touchDelegate_) touchDelegate_->changeTouchMoved(delta);
}

void InputLayer::armAndStart() {
    GameScene* scene = getGameScene();
    // Without a scene the layer stays unarmed, so a later tap can still start the play.
    if (armed_ || !scene) return;
    armed_ = true;
    scene->gameStart();
}

bool InputLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (isInGame()) {
        const engine::Vec2 p = touch->getLocation();
        if (touchDelegate_) touchDelegate_->touchBegan(p);
        setTouchStatus(p, true);
    }
    // Claimed even before the play starts, so that the end of the starting tap comes here.
    return true;
}

void InputLayer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (!isInGame()) return;
    const engine::Vec2 p = touch->getLocation();
    if (touchDelegate_) touchDelegate_->touchMoved(p);
    // The half is updated before the delta goes out, so a finger crossing the middle is reported
    // on its new side first.
    setTouchStatus(p, true);
    setTouchMoved(p);
}

void InputLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (isInGame()) {
        const engine::Vec2 p = touch->getLocation();
        if (touchDelegate_) touchDelegate_->touchEnded(p);
        setTouchStatus(p, false);
    } else if (!armed_) {
        // Only an unarmed layer starts the play here. A tap that ends while the layer is armed but
        // the play has not begun, or is already over, does nothing.
        armAndStart();
    }
}

void InputLayer::onTouchCancelled(engine::Touch*, engine::Event*) {}

// Gives the most recently arrived finger if it is part of this batch, otherwise null. With order
// [0, 2], a batch holding only touch 0 yields null, so an older finger's movement does not steer.
engine::Touch* InputLayer::latestTouch(const std::vector<engine::Touch*>& touches) const {
    if (touchOrder_.empty()) return nullptr;
    const int id = touchOrder_.back();
    for (engine::Touch* touch : touches) {
        if (touch->getId() == id) return touch;
    }
    return nullptr;
}

void InputLayer::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    if (touchDelegate_) touchDelegate_->touchesBegan(touches, event);
    for (engine::Touch* touch : touches) {
        const int id = touch->getId();
        // A known id keeps its marker and its place in the arrival order. If no marker can be
        // made, the lookup further down stores a null entry for the id, which is why marker
        // pointers are tested before use.
        if (!touchPoints_.count(id)) {
            if (TouchPoint* point = TouchPoint::touchPointWithParent(this)) {
                point->setTouchColor(colorForTouchId(id));
                touchPoints_[id] = point;
            }
            touchOrder_.push_back(id);
        }
        touchPositions_[id] = touch->getLocation();
        if (TouchPoint* point = touchPoints_[id]) point->setTouchPos(touch->getLocation());
    }
    // The bookkeeping above runs even before the play starts, so fingers already down are known
    // once it does.
    if (!isInGame()) return;
    if (engine::Touch* latest = latestTouch(touches)) {
        const engine::Vec2 p = latest->getLocation();
        if (touchDelegate_) touchDelegate_->touchBegan(p);
        setTouchStatus(p, true);
    }
}

void InputLayer::onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    if (touchDelegate_) touchDelegate_->touchesMoved(touches, event);
    for (engine::Touch* touch : touches) {
        touchPositions_[touch->getId()] = touch->getLocation();
        auto it = touchPoints_.find(touch->getId());
        if (it != touchPoints_.end() && it->second) it->second->setTouchPos(touch->getLocation());
    }
    if (!isInGame()) return;
    if (engine::Touch* latest = latestTouch(touches)) {
        const engine::Vec2 p = latest->getLocation();
        if (touchDelegate_) touchDelegate_->touchMoved(p);
        setTouchStatus(p, true);
        setTouchMoved(p);
    }
}

void InputLayer::onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    if (touchDelegate_) touchDelegate_->touchesEnded(touches, event);
    // Remembered before the loop removes ids, to tell afterwards whether the newest finger was
    // among those lifted.
    const int latestBefore = touchOrder_.empty() ? -1 : touchOrder_.back();
    engine::Vec2 lastPoint;
    for (engine::Touch* touch : touches) {
        const int id = touch->getId();
        auto it = touchPoints_.find(id);
        if (it != touchPoints_.end()) {
            // The map does not own the marker, and detaching it may destroy it, so its entry is
            // dropped right after.
            if (it->second) it->second->removeFromParent();
            touchPoints_.erase(it);
        }
        touchPositions_.erase(id);
        touchOrder_.erase(std::remove(touchOrder_.begin(), touchOrder_.end(), id), touchOrder_.end());
        lastPoint = touch->getLocation();
    }
    // The touch counts as ended, or as the starting tap, only when no finger is left. The position
    // reported is that of the last touch in the batch.
    if (touchOrder_.empty()) {
        if (isInGame()) {
            if (touchDelegate_) touchDelegate_->touchEnded(lastPoint);
            setTouchStatus(lastPoint, false);
        } else if (!armed_) {
            armAndStart();
        }
        return;
    }
    // The latest finger lifted while others stay: the one before it now counts, as begun.
    if (touchOrder_.back() != latestBefore && isInGame()) {
        // The finger taking over is not in this batch, so its stored position is used. With order
        // [0, 1, 2], lifting 2 reports a beginning at finger 1's last position, while lifting 0
        // leaves 2 as the newest and reports nothing.
        const engine::Vec2 p = touchPositions_[touchOrder_.back()];
        if (touchDelegate_) touchDelegate_->touchBegan(p);
        setTouchStatus(p, true);
    }
}

void InputLayer::onTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    if (touchDelegate_) touchDelegate_->touchesCancelled(touches, event);
}

}  // namespace pelmora
