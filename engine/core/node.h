// Node: the scene-graph element. Holds its transform, colour and opacity, children, components,
// and is the target of actions, schedules and scene-graph event listeners.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/ref.h"
#include "engine/base/ref_ptr.h"
#include "engine/math/affine_transform.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/size.h"
#include "engine/math/vec2.h"

namespace engine {

class Action;
class ActionManager;
class Component;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;

// Positions are in the parent's space, in points, y up. Rotation is in degrees clockwise; the
// rotation is the pair of rotation skews X and Y (equal for a plain rotation). Children are kept
// ordered by local z-order, then by the order in which they arrived (added or re-ordered), and are
// drawn in that order: children with negative z below the node, the rest above it.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // A new, autoreleased, empty node.
    static Node* create();
    ~Node() override;

    // Second construction phase; subclasses override and call the base.
    virtual bool init();

    // --- Hierarchy -------------------------------------------------------------------------------
    // Adds a child (retained) at its current z-order; ignored when the child already has a parent.
    virtual void addChild(Node* child);
    // Adds a child at the given local z-order.
    virtual void addChild(Node* child, int localZOrder);
    // Adds a child at the given local z-order and with the given tag.
    virtual void addChild(Node* child, int localZOrder, int tag);
    // Adds a child at the given local z-order and with the given name.
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // The first child with this tag, or null.
    Node* getChildByTag(int tag) const;
    // The first child with this name, or null.
    Node* getChildByName(const std::string& name) const;
    // Children in drawing order (z-order, then arrival).
    const std::vector<Node*>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    // The parent (not owned), or null.
    Node* getParent() const { return parent_; }
    // Removes this node from its parent, with cleanup (actions and schedules stopped).
    void removeFromParent();
    // Removes this node from its parent; `cleanup` also stops its actions and schedules.
    virtual void removeFromParentAndCleanup(bool cleanup);
    // Removes a child (exit, optional cleanup, release).
    virtual void removeChild(Node* child, bool cleanup = true);
    // Removes the first child with this tag.
    void removeChildByTag(int tag, bool cleanup = true);
    // Removes the first child with this name.
    void removeChildByName(const std::string& name, bool cleanup = true);
    // Removes every child.
    virtual void removeAllChildren();
    // Removes every child; `cleanup` also stops their actions and schedules.
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    // Moves a child to a new z-order (it becomes the last arrival at that z-order).
    void reorderChild(Node* child, int localZOrder);
    // The scene this node is in (walking up the parents), or null.
    Scene* getScene() const;

    // --- Identity --------------------------------------------------------------------------------
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    // Free pointer for the owner's use (not owned).
    void* getUserData() const { return userData_; }
    void setUserData(void* data) { userData_ = data; }
    // Free object for the owner's use (retained).
    Ref* getUserObject() const { return userObject_.get(); }
    void setUserObject(Ref* object) { userObject_ = object; }

    // --- Z-order ---------------------------------------------------------------------------------
    // Changes the drawing order among siblings (re-sorts the parent's children).
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    // Arrival stamp used to order children of equal z-order.
    std::uint64_t getOrderOfArrival() const { return orderOfArrival_; }

    // --- Geometry --------------------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2{x, position_.y}); }
    void setPositionY(float y) { setPosition(Vec2{position_.x, y}); }
    // Normalised anchor: (0,0) bottom-left, (0.5,0.5) centre, (1,1) top-right of the content box.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    // The anchor in points inside the content box.
    Vec2 getAnchorPointInPoints() const;
    // When true the position places the bottom-left corner, whatever the anchor (scenes, layers).
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    // Uniform scale (sets X and Y).
    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    // The X scale; meaningful as "the" scale only when X and Y are equal.
    float getScale() const { return scaleX_; }
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Rotation in degrees clockwise (sets both rotation skews).
    virtual void setRotation(float degrees);
    // The rotation skew X (equal to the rotation unless the skews were set apart).
    float getRotation() const { return rotationSkewX_; }
    // Clockwise rotation of the node's Y axis, in degrees.
    virtual void setRotationSkewX(float degrees);
    // Clockwise rotation of the node's X axis, in degrees.
    virtual void setRotationSkewY(float degrees);
    float getRotationSkewX() const { return rotationSkewX_; }
    float getRotationSkewY() const { return rotationSkewY_; }

    // --- Transforms ------------------------------------------------------------------------------
    // Node space to the parent's space.
    virtual const AffineTransform& getNodeToParentTransform() const;
    // The parent's space to node space.
    AffineTransform getParentToNodeTransform() const;
    // Node space to world (scene) space, through every ancestor.
    AffineTransform getNodeToWorldTransform() const;
    // World space to node space.
    AffineTransform getWorldToNodeTransform() const;
    // A world point in node space.
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    // A node-space point in world space.
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // A world point in node space, measured from the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    // A point relative to the anchor in world space.
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // The content box transformed into the parent's space (axis-aligned bounds).
    Rect getBoundingBox() const;
    // The same in world space: where the node stands on screen, in design points.
    Rect getWorldBoundingBox() const;

    // --- Appearance ------------------------------------------------------------------------------
    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    // Own opacity (0..255); what is drawn is the displayed opacity (own × cascaded parent's ÷ 255).
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return realOpacity_; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    // Own colour; the displayed colour is own × cascaded parent's ÷ 255 per channel.
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return realColor_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    // When enabled, this node's displayed opacity is passed down to its children.
    virtual void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    // When enabled, this node's displayed colour is passed down to its children.
    virtual void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    // Recomputes the displayed opacity from the parent's displayed one (and cascades further).
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    // Recomputes the displayed colour from the parent's displayed one (and cascades further).
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // --- Drawing ---------------------------------------------------------------------------------
    // Draws this node alone; `nodeToWorld` maps its content box to the screen. The base draws nothing.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld);
    // Draws this node and its subtree when visible: negative-z children, self, the other children.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);

    // --- Lifecycle -------------------------------------------------------------------------------
    // Entered the running scene (children too); resumes actions, schedules and listeners.
    virtual void onEnter();
    // The transition that brought the scene in has finished (children too).
    virtual void onEnterTransitionDidFinish();
    // The transition that takes the scene out is starting (children too).
    virtual void onExitTransitionDidStart();
    // Left the running scene (children too); pauses actions, schedules and listeners.
    virtual void onExit();
    // Stops actions and schedules and removes listeners of this node and its subtree.
    virtual void cleanup();
    // True between onEnter and onExit.
    bool isRunning() const { return running_; }

    // --- Actions ---------------------------------------------------------------------------------
    // Starts an action on this node (paused until the node runs); returns it.
    Action* runAction(Action* action);
    // Stops one action.
    void stopAction(Action* action);
    // Stops the first running action with this tag.
    void stopActionByTag(int tag);
    // Stops every running action with this tag.
    void stopAllActionsByTag(int tag);
    // Stops every action of this node.
    void stopAllActions();
    // The first running action with this tag, or null.
    Action* getActionByTag(int tag) const;
    // Number of actions running (or paused) on this node.
    std::size_t getNumberOfRunningActions() const;

    // --- Scheduling ------------------------------------------------------------------------------
    // Calls update(dt) every frame, at priority 0.
    void scheduleUpdate();
    // Calls update(dt) every frame; lower priorities run first.
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    // One step per frame; the base steps the enabled components.
    virtual void update(float dt);
    // Calls `callback` every `interval` seconds (0: every frame) under `key`.
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    // Calls `callback` first after `delay`, then every `interval`, `repeat + 1` times in all.
    void schedule(const std::function<void(float)>& callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    // Calls `callback` every frame under `key`.
    void schedule(const std::function<void(float)>& callback, const std::string& key);
    // Calls `callback` once after `delay` seconds.
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    // Removes the timer with this key.
    void unschedule(const std::string& key);
    // True when a timer with this key is scheduled.
    bool isScheduled(const std::string& key) const;
    // Removes the update and every timer of this node.
    void unscheduleAllCallbacks();
    // Pauses this node's actions, update, timers and event listeners.
    virtual void pause();
    // Resumes them.
    virtual void resume();
    // True while pause() is in effect.
    bool isPaused() const { return paused_; }

    // --- Components ------------------------------------------------------------------------------
    // Attaches a named component (retained); false when the name is taken or the component has an owner.
    bool addComponent(Component* component);
    // The component with this name, or null.
    Component* getComponent(const std::string& name) const;
    // Detaches the component with this name; false when there is none.
    bool removeComponent(const std::string& name);
    // Detaches this component; false when it is not attached here.
    bool removeComponent(Component* component);
    // Detaches every component.
    void removeAllComponents();
    // Steps every enabled component (in the order they were added).
    void updateComponents(float dt);

    // --- Engine services this node uses ----------------------------------------------------------
    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;

protected:
    Node();
    // Marks the cached transform stale (subclasses that add transform state call it).
    void setTransformDirty() { transformDirty_ = true; inverseDirty_ = true; }
    // Called after a child was inserted / before it is removed (hooks for batching nodes).
    virtual void onChildAdded(Node* child);
    virtual void onChildRemoved(Node* child);

private:
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, std::size_t index, bool cleanup);
    void cascadeOpacityToChildren();
    void cascadeColorToChildren();

    Node* parent_ = nullptr;
    std::vector<Node*> children_;  // retained
    std::vector<RefPtr<Component>> components_;

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotationSkewX_ = 0.0f;
    float rotationSkewY_ = 0.0f;
    bool ignoreAnchorPointForPosition_ = false;
    mutable AffineTransform transform_;
    mutable AffineTransform inverse_;
    mutable bool transformDirty_ = true;
    mutable bool inverseDirty_ = true;

    int localZOrder_ = 0;
    std::uint64_t orderOfArrival_ = 0;
    int tag_ = INVALID_TAG;
    std::string name_;
    void* userData_ = nullptr;
    RefPtr<Ref> userObject_;

    bool visible_ = true;
    uint8_t realOpacity_ = 255;
    uint8_t displayedOpacity_ = 255;
    Color3B realColor_ = Color3B::WHITE;
    Color3B displayedColor_ = Color3B::WHITE;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;

    bool running_ = false;
    bool transitionFinished_ = false;
    bool paused_ = false;
};

}  // namespace engine
