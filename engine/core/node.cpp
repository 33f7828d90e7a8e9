// Node: hierarchy, transforms, appearance, lifecycle and the node's share of engine services.
#include "engine/core/node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/action.h"
#include "engine/actions/action_manager.h"
#include "engine/base/log.h"
#include "engine/core/component.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/core/scheduler.h"
#include "engine/input/event_dispatcher.h"
#include "engine/math/math_util.h"

namespace engine {

namespace {
// Shared by all nodes and raised on every insertion or re-ordering, so no two insertions get the
// same stamp. It starts at 1, so a stamp of 0 marks a node that was never inserted under a parent.
std::uint64_t nextOrderOfArrival = 1;

// Sibling order: local z-order, then arrival.
bool before(const Node* a, const Node* b) {
    // This must stay a strict ordering, because children_ is kept sorted by it and searched with
    // upper_bound. Unique stamps mean two inserted siblings never compare equal: with (z, arrival)
    // pairs, (0, 7) comes before (0, 9), and both come before (1, 3).
    if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
    return a->getOrderOfArrival() < b->getOrderOfArrival();
}
}  // namespace

Node::Node() = default;

Node::~Node() {
    // Other owners may keep a child alive after this node is gone, so its parent pointer is
    // cleared before the reference taken in insertChild is given back. No exit or cleanup step
    // runs on the children here.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    // A component held elsewhere can outlive the node, so it must not keep pointing at it.
    for (auto& component : components_) component->setOwner(nullptr);
    Director* director = Director::getInstance();
    // The callback made in scheduleUpdateWithPriority captures a bare `this`, so no timer may
    // remain once the node is destroyed.
    director->getScheduler()->unscheduleAllForTarget(this);
    director->getEventDispatcher()->removeEventListenersForTarget(this);
}

Node* Node::create() {
    auto* node = new Node();
    // A failed init means the node was never handed out, so it is deleted directly instead of
    // going through the autorelease pool.
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool Node::init() { return true; }

Scheduler* Node::getScheduler() const { return Director::getInstance()->getScheduler(); }
ActionManager* Node::getActionManager() const { return Director::getInstance()->getActionManager(); }
EventDispatcher* Node::getEventDispatcher() const { return Director::getInstance()->getEventDispatcher(); }

// --- Hierarchy -----------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    // Keeps the child's own z-order and tag. This overload and the next one end in the tag
    // overload, so a subclass overriding that one sees their calls too; the name overload goes
    // straight to insertChild.
    if (child) addChild(child, child->localZOrder_, child->tag_);
}

void Node::addChild(Node* child, int localZOrder) {
    if (child) addChild(child, localZOrder, child->tag_);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    // A node has at most one parent. To move a child, remove it from the old parent first; this
    // call leaves both the child and its current parent unchanged.
    if (child->parent_) {
        ENGINE_LOG_WARN("Node::addChild: the child already has a parent");
        return;
    }
    if (child == this) {
        ENGINE_LOG_WARN("Node::addChild: a node cannot be its own child");
        return;
    }
    child->tag_ = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) return;
    if (child->parent_ || child == this) {
        ENGINE_LOG_WARN("Node::addChild: the child already has a parent");
        return;
    }
    // Set only after the checks, so a rejected child keeps its old name. The tag is not touched.
    child->name_ = name;
    insertChild(child, localZOrder);
}

// Common end of the addChild overloads, which have already checked that the child is non-null and
// has no parent. The child is fully linked, sorted and given its displayed colour and opacity
// before any hook or lifecycle step can look at it.
void Node::insertChild(Node* child, int localZOrder) {
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextOrderOfArrival++;
    // The z-order and stamp must be set before this search, since `before` reads both. The new
    // stamp is the highest, so the child lands after its equals: among siblings with z 0, 0, 1, a
    // new child with z 0 goes to index 2.
    auto at = std::upper_bound(children_.begin(), children_.end(), child, before);
    children_.insert(at, child);
    // A parent that does not cascade passes the neutral value, 255 or white, which leaves the
    // child's own value as the displayed one.
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::WHITE);
    onChildAdded(child);
    // A child added to a running parent catches up with the steps it missed. While a transition is
    // still going on, only onEnter is called; the finish step comes later through the parent's
    // onEnterTransitionDidFinish.
    if (running_) {
        child->onEnter();
        if (transitionFinished_) child->onEnterTransitionDidFinish();
    }
}

void Node::onChildAdded(Node*) {}
void Node::onChildRemoved(Node*) {}

// Looks at direct children only, in drawing order. Children that were never tagged hold
// INVALID_TAG, so asking for that value finds the first of them.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* node = this;
    while (node->parent_) node = node->parent_;
    // The topmost ancestor counts only if it really is a Scene; for a detached subtree the cast
    // yields null. Called on a scene without a parent, it returns that scene.
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    // A node that is not a direct child is ignored, so removing the same child twice does nothing
    // the second time.
    if (it == children_.end()) return;
    detachChild(child, static_cast<std::size_t>(it - children_.begin()), cleanup);
}

// Expects `index` to be the child's current position. The child remains in children_ with its
// parent set through the exit steps, cleanup and onChildRemoved, so those can still reach the
// parent.
void Node::detachChild(Node* child, std::size_t index, bool cleanup) {
    // Keep the child alive through its exit steps even if they drop other references to it.
    RefPtr<Node> keep(child);
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup, the actions and timers stay registered for the child. If it was running
    // they were paused by onExit, and they continue when it enters again under another parent.
    if (cleanup) child->cleanup();
    onChildRemoved(child);
    // The exit steps may have re-ordered or removed siblings; find the child again.
    if (index >= children_.size() || children_[index] != child) {
        auto it = std::find(children_.begin(), children_.end(), child);
        // If the child is gone, a nested removal has already unlinked and released it. Going on
        // would give back the same reference twice.
        if (it == children_.end()) return;
        index = static_cast<std::size_t>(it - children_.begin());
    }
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    child->parent_ = nullptr;
    // Gives back the reference taken in insertChild. `keep` still holds one, so the child cannot
    // be destroyed before this function returns.
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

// Works from the back, so erasing shifts no other children. The loop reads children_ afresh each
// time, because exit steps may change it.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!children_.empty()) detachChild(children_.back(), children_.size() - 1, cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // The child is taken out before its sort keys change, because upper_bound needs the remaining
    // range to be sorted. No retain or release is needed: the parent's reference stays with it
    // throughout.
    children_.erase(it);
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextOrderOfArrival++;
    children_.insert(std::upper_bound(children_.begin(), children_.end(), child, before), child);
}

void Node::setLocalZOrder(int z) {
    // With a parent, the change must go through reorderChild to keep the siblings sorted. Without
    // one, the value is just stored, and addChild(child) uses it later.
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        localZOrder_ = z;
    }
}

// --- Geometry ------------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    position_ = position;
    setTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    // The position is not adjusted, so unless the anchor is ignored for positioning, the content
    // box shifts to put the new anchor at the old position.
    anchorPoint_ = anchor;
    setTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
    // An anchor of (0.5, 0.5) in a 200 x 100 box gives (100, 50).
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchorPointForPosition_ = ignore;
    setTransformDirty();
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    setTransformDirty();
}

void Node::setScale(float scale) { setScale(scale, scale); }

void Node::setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    setTransformDirty();
}

void Node::setScaleX(float scaleX) {
    scaleX_ = scaleX;
    setTransformDirty();
}

void Node::setScaleY(float scaleY) {
    scaleY_ = scaleY;
    setTransformDirty();
}

void Node::setRotation(float degrees) {
    rotationSkewX_ = degrees;
    rotationSkewY_ = degrees;
    setTransformDirty();
}

void Node::setRotationSkewX(float degrees) {
    rotationSkewX_ = degrees;
    setTransformDirty();
}

void Node::setRotationSkewY(float degrees) {
    rotationSkewY_ = degrees;
    setTransformDirty();
}

// --- Transforms ----------------------------------------------------------------------------------

const AffineTransform& Node::getNodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    // Clockwise degrees become counter-clockwise radians for y-up maths. Skew X turns the node's
    // y axis and skew Y its x axis, so equal skews are a plain rotation.
    const float radiansX = -degreesToRadians(rotationSkewX_);
    const float radiansY = -degreesToRadians(rotationSkewY_);
    float cx = 1.0f, sx = 0.0f, cy = 1.0f, sy = 0.0f;
    if (rotationSkewX_ != 0.0f) {
        cx = std::cos(radiansX);
        sx = std::sin(radiansX);
    }
    if (rotationSkewY_ != 0.0f) {
        cy = std::cos(radiansY);
        sy = std::sin(radiansY);
    }
    // The node's x axis maps to (a, b) and its y axis to (c, d). With a rotation of 90 and scale
    // 1, the angle is -90 degrees, so x maps to (0, -1): it points down, a clockwise turn.
    const float a = cy * scaleX_, b = sy * scaleX_, c = -sx * scaleY_, d = cx * scaleY_;
    Vec2 anchor = getAnchorPointInPoints();
    float tx = position_.x, ty = position_.y;
    if (ignoreAnchorPointForPosition_) {
        // The position places the unrotated bottom-left corner; rotation and scale still pivot
        // about the anchor.
        tx += anchor.x;
        ty += anchor.y;
    }
    // Moves the origin so that the anchor lands on (tx, ty). For position (100, 50), anchor (20,
    // 10) in points and scale 2, the translation becomes (60, 30), and the anchor maps to (60 +
    // 40, 30 + 20) = (100, 50).
    tx -= a * anchor.x + c * anchor.y;
    ty -= b * anchor.x + d * anchor.y;
    transform_ = {a, b, c, d, tx, ty};
    transformDirty_ = false;
    return transform_;
}

AffineTransform Node::getParentToNodeTransform() const {
    if (inverseDirty_ || transformDirty_) {
        // The inverse has its own flag, since the forward matrix may already have been rebuilt by
        // a call that did not need the inverse.
        inverse_ = getNodeToParentTransform().invert();
        inverseDirty_ = false;
    }
    return inverse_;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Concatenates from the node outwards, so the node's own transform applies first and the
    // root's last. The result is not cached: a change in an ancestor does not mark its descendants
    // stale.
    for (const Node* p = parent_; p; p = p->parent_) t = t.concat(p->getNodeToParentTransform());
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().invert(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Node space starts at the bottom-left corner, so subtracting the anchor makes the anchor the
    // origin. convertToWorldSpaceAR adds it back before converting.
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

Rect Node::getWorldBoundingBox() const {
    return getNodeToWorldTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

// --- Appearance ----------------------------------------------------------------------------------

void Node::setVisible(bool visible) { visible_ = visible; }

void Node::setOpacity(uint8_t opacity) {
    realOpacity_ = opacity;
    // Reads the parent's displayed value, which already includes the ancestors that cascade into
    // it.
    uint8_t parentOpacity = (parent_ && parent_->cascadeOpacity_) ? parent_->displayedOpacity_ : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The product is computed as int, so it cannot overflow, and the division truncates: an own
    // opacity of 128 under a parent's 128 gives 16384 / 255 = 64. The own value is kept, so
    // nothing is lost when the parent becomes opaque again.
    displayedOpacity_ = static_cast<uint8_t>(realOpacity_ * parentOpacity / 255);
    if (cascadeOpacity_) cascadeOpacityToChildren();
}

void Node::cascadeOpacityToChildren() {
    for (Node* child : children_) child->updateDisplayedOpacity(displayedOpacity_);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (cascadeOpacity_ == enabled) return;
    cascadeOpacity_ = enabled;
    if (enabled) {
        // Setting the own opacity again recomputes this node and, with the flag now on, pushes the
        // result down to the children.
        setOpacity(realOpacity_);
    } else {
        // Passing 255 takes this node's share out of the children again. Children that cascade
        // themselves pass the change further down.
        for (Node* child : children_) child->updateDisplayedOpacity(255);
    }
}

void Node::setColor(const Color3B& color) {
    realColor_ = color;
    Color3B parentColor = (parent_ && parent_->cascadeColor_) ? parent_->displayedColor_ : Color3B::WHITE;
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    // Multiplies channel by channel, so white changes nothing and a black parent turns the result
    // black. A channel of 200 under 100 becomes 20000 / 255 = 78.
    displayedColor_ = {static_cast<uint8_t>(realColor_.r * parentColor.r / 255),
                       static_cast<uint8_t>(realColor_.g * parentColor.g / 255),
                       static_cast<uint8_t>(realColor_.b * parentColor.b / 255)};
    if (cascadeColor_) cascadeColorToChildren();
}

void Node::cascadeColorToChildren() {
    for (Node* child : children_) child->updateDisplayedColor(displayedColor_);
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (cascadeColor_ == enabled) return;
    cascadeColor_ = enabled;
    if (enabled) {
        setColor(realColor_);
    } else {
        for (Node* child : children_) child->updateDisplayedColor(Color3B::WHITE);
    }
}

// --- Drawing -------------------------------------------------------------------------------------

void Node::draw(Renderer&, const AffineTransform&) {}

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    // Skips the whole subtree. Visibility affects drawing only: the actions and timers of a hidden
    // node are not paused by it.
    if (!visible_) return;
    // The parent's world matrix is handed down, so drawing needs one concatenation per node
    // instead of a walk up the ancestors.
    const AffineTransform world = getNodeToParentTransform().concat(parentToWorld);
    std::size_t i = 0;
    const std::size_t count = children_.size();
    // Relies on children_ being sorted by z-order: the negative ones are at the front, and `i`
    // stays at the first child to draw after the node itself.
    for (; i < count && children_[i]->localZOrder_ < 0; ++i) children_[i]->visit(renderer, world);
    draw(renderer, world);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, world);
}

// --- Lifecycle -----------------------------------------------------------------------------------

namespace {
// Lifecycle steps may add or remove children; walk a retained snapshot.
std::vector<RefPtr<Node>> snapshot(const std::vector<Node*>& children) {
    return std::vector<RefPtr<Node>>(children.begin(), children.end());
}
}  // namespace

void Node::onEnter() {
    // Set before the hooks below, so actions and timers they start on this node are not created
    // paused, unless pause() is in effect.
    running_ = true;
    transitionFinished_ = false;
    // A node paused by pause() stays paused on entering; a later resume() starts it.
    if (!paused_) {
        getScheduler()->resumeTarget(this);
        getActionManager()->resumeTarget(this);
    }
    for (auto& component : std::vector<RefPtr<Component>>(components_)) component->onEnter();
    // The parent check skips children that an earlier step removed or moved to another node.
    for (auto& child : snapshot(children_))
        if (child->parent_ == this) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    transitionFinished_ = true;
    for (auto& child : snapshot(children_))
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    for (auto& child : snapshot(children_))
        if (child->parent_ == this) child->onExitTransitionDidStart();
}

void Node::onExit() {
    // The node stops before its components and children get their exit step. paused_ is left
    // alone, so entering again restores the state the user chose.
    getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
    running_ = false;
    transitionFinished_ = false;
    for (auto& component : std::vector<RefPtr<Component>>(components_)) component->onExit();
    for (auto& child : snapshot(children_))
        if (child->parent_ == this) child->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    getEventDispatcher()->removeEventListenersForTarget(this);
    // Covers the subtree whether or not it is running. Components stay attached.
    for (auto& child : snapshot(children_)) child->cleanup();
}

// --- Actions -------------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // On a node that is not running the action is added paused, and onEnter resumes it.
    getActionManager()->addAction(action, this, !running_ || paused_);
    return action;
}

void Node::stopAction(Action* action) { getActionManager()->removeAction(action); }

void Node::stopActionByTag(int tag) { getActionManager()->removeActionByTag(tag, this); }

void Node::stopAllActionsByTag(int tag) { getActionManager()->removeAllActionsByTag(tag, this); }

void Node::stopAllActions() { getActionManager()->removeAllActionsFromTarget(this); }

Action* Node::getActionByTag(int tag) const {
    return getActionManager()->getActionByTag(tag, const_cast<Node*>(this));
}

std::size_t Node::getNumberOfRunningActions() const {
    return getActionManager()->getNumberOfRunningActionsInTarget(const_cast<Node*>(this));
}

// --- Scheduling ----------------------------------------------------------------------------------

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    // Goes through the virtual update, so a subclass's override is the one called.
    getScheduler()->scheduleUpdate(this, priority, !running_ || paused_, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() { getScheduler()->unscheduleUpdate(this); }

// A subclass that overrides this must call the base, or updateComponents, to keep its components
// stepping.
void Node::update(float dt) { updateComponents(dt); }

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
    schedule(callback, interval, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    getScheduler()->schedule(callback, this, interval, repeat, delay, !running_ || paused_, key);
}

void Node::schedule(const std::function<void(float)>& callback, const std::string& key) {
    schedule(callback, 0.0f, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    // A repeat count of 0 means a single call, since the callback runs repeat + 1 times.
    schedule(callback, 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { getScheduler()->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const { return getScheduler()->isScheduled(key, const_cast<Node*>(this)); }

void Node::unscheduleAllCallbacks() { getScheduler()->unscheduleAllForTarget(this); }

void Node::pause() {
    paused_ = true;
    getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
}

void Node::resume() {
    paused_ = false;
    // Off stage only the flag is cleared; onEnter then does the resuming.
    if (!running_) return;
    getScheduler()->resumeTarget(this);
    getActionManager()->resumeTarget(this);
}

// --- Components ----------------------------------------------------------------------------------

bool Node::addComponent(Component* component) {
    // A component belongs to one node at a time, so one that is already attached, even to this
    // node, is refused.
    if (!component || component->getOwner()) return false;
    if (getComponent(component->getName())) {
        ENGINE_LOG_WARN("Node::addComponent: a component named '%s' is already attached",
                        component->getName().c_str());
        return false;
    }
    components_.emplace_back(component);
    // The owner is set before onAdd, so the hook can already use the node. On a running node,
    // onEnter follows at once to make up for the one missed.
    component->setOwner(this);
    component->onAdd();
    if (running_) component->onEnter();
    return true;
}

Component* Node::getComponent(const std::string& name) const {
    for (const auto& component : components_)
        if (component->getName() == name) return component.get();
    return nullptr;
}

// An unknown name becomes a null pointer, which the other overload answers with false.
bool Node::removeComponent(const std::string& name) { return removeComponent(getComponent(name)); }

bool Node::removeComponent(Component* component) {
    auto it = std::find(components_.begin(), components_.end(), component);
    if (!component || it == components_.end()) return false;
    // The list may hold the last reference, so the component is kept alive through its exit and
    // removal hooks.
    RefPtr<Component> keep(component);
    // Erased before the hooks run, so a hook that removes the same component again gets false
    // instead of a second round. The owner is cleared last, so the hooks can still reach the node.
    components_.erase(it);
    if (running_) component->onExit();
    component->onRemove();
    component->setOwner(nullptr);
    return true;
}

void Node::removeAllComponents() {
    while (!components_.empty()) removeComponent(components_.back().get());
}

void Node::updateComponents(float dt) {
    if (components_.empty()) return;
    // A component may remove itself (or others) while stepping.
    for (auto& component : std::vector<RefPtr<Component>>(components_))
        if (component->getOwner() == this && component->isEnabled()) component->update(dt);
}

}  // namespace engine
