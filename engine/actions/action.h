// Action bases: an Action changes its target node over time; finite, interval and instant kinds.
#pragma once

#include "engine/base/ref.h"

namespace engine {

class Node;

// An action is run on one node by the ActionManager: startWithTarget, then step(dt) every frame
// until isDone(), then stop(). An action object runs on one node at a time; clone() to reuse it.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    ~Action() override;

    // A fresh copy, not started, autoreleased.
    virtual Action* clone() const = 0;
    // True when the action has nothing more to do.
    virtual bool isDone() const;
    // Binds the action to its node and captures the start state.
    virtual void startWithTarget(Node* target);
    // Unbinds the action from its node (the manager calls it once the action is done).
    virtual void stop();
    // Advances by dt seconds.
    virtual void step(float dt);
    // Applies the state at normalised time t (0 start, 1 end; eases may leave [0, 1]).
    virtual void update(float t);

    // The node the action is changing (null when not running).
    Node* getTarget() const { return target_; }
    void setTarget(Node* target) { target_ = target; }
    // The node the action was started on (kept by wrappers whose inner action changes target).
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action();

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;

private:
    int tag_ = INVALID_TAG;
};

// An action with a known duration in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }
    FiniteTimeAction* clone() const override = 0;

protected:
    float duration_ = 0.0f;
};

// An action that runs over its duration: each step adds dt to the elapsed time and calls
// update(elapsed / duration), clamped to [0, 1]. It is done once the elapsed time reaches the
// duration (within a microsecond, so that sums of float frame times land on whole durations).
// Subclasses implement update(t), clone() and call initWithDuration from their init.
class ActionInterval : public FiniteTimeAction {
public:
    // Sets the duration (negative becomes 0) and resets the clock.
    bool initWithDuration(float duration);
    // Seconds elapsed since the start.
    float getElapsed() const { return static_cast<float>(elapsed_); }
    // Seconds run past the duration at the last step (what a repeating wrapper carries over).
    float getOvershoot() const;
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    ActionInterval* clone() const override = 0;

protected:
    double elapsed_ = 0.0;
};

// An action that happens at once: its first step calls update(1) and it is done.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    ActionInstant* clone() const override = 0;

private:
    bool done_ = false;
};

}  // namespace engine
