// Director: scene changes, the frame loop and the design-resolution arithmetic.
#include "engine/core/director.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/action_manager.h"
#include "engine/base/autorelease_pool.h"
#include "engine/base/log.h"
#include "engine/core/scene.h"
#include "engine/core/scheduler.h"
#include "engine/core/transition_scene.h"
#include "engine/input/event_dispatcher.h"
#include "engine/render/display_scale.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {
// Frames longer than this (a stall, a debugger, the app coming back) run as one normal frame.
constexpr double kMaxMeasuredFrame = 0.25;

// Window extents are whole points; the slack keeps an exact quotient (960 × 320 ÷ 640) from
// rounding up through float noise.
float roundUpToPoint(double value) { return static_cast<float>(std::ceil(value - 1e-6)); }
}  // namespace

// Creates the director on the first call; C++ makes this initialisation of a local static happen
// once, even with several threads.
Director* Director::getInstance() {
    // Never destroyed: nodes still alive at exit reach the scheduler from their destructors.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()),
      frameSize_(320, 480),
      designSize_(320, 480) {
    ActionManager* actions = actionManager_.get();
    // The lambda keeps a raw pointer, which stays valid because the director owns the action
    // manager and is never destroyed. Registering it here makes actions stop with the scheduler
    // when paused.
    scheduler_->scheduleUpdate(actions, Scheduler::PRIORITY_SYSTEM, false, [actions](float dt) { actions->update(dt); });
    // Gives the window size, scales and viewport usable values before the platform reports a frame
    // size.
    updateResolution();
}

// --- Scenes --------------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (runningScene_) {
        ENGINE_LOG_WARN("Director::runWithScene: a scene already runs; replacing it");
    }
    // Only stored here and held by the reference; applyNextScene() makes the switch. A second
    // request before that step replaces the first.
    nextScene_ = scene;
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    nextScene_ = scene;
}

// Works in two stages: close a finished transition, then start the pending scene. It runs after
// the scheduler step and before drawing, so the node tree is not swapped in the middle of an
// update.
void Director::applyNextScene() {
    // A finished transition hands over to its incoming scene first.
    if (auto* transition = dynamic_cast<TransitionScene*>(runningScene_.get()); transition && transition->isFinished()) {
        // Reassigning runningScene_ below drops its reference, and the transition is still needed
        // for its cleanup() at the end.
        RefPtr<TransitionScene> keep(transition);
        RefPtr<Scene> in = transition->getInScene();
        RefPtr<Scene> out = transition->getOutScene();
        transition->onExit();
        if (out) out->onExit();
        runningScene_ = in;
        in->setVisible(true);
        // The incoming scene was entered during the transition, so it gets only the "did finish"
        // call here and no second onEnter().
        in->onEnterTransitionDidFinish();
        if (out) {
            out->cleanup();
            // Visibility is restored so that an outgoing scene someone still holds can be shown
            // again later.
            out->setVisible(true);
        }
        transition->cleanup();
    }
    // This test comes after the handover, so a request that waited for the transition is served in
    // the same frame the transition ends.
    if (!nextScene_) return;
    if (auto* transition = dynamic_cast<TransitionScene*>(runningScene_.get()); transition && !transition->isFinished())
        return;  // one change at a time

    // Both members are emptied before any callback runs. A replaceScene() made inside onExit() or
    // onEnter() therefore lands in nextScene_ and survives for a later step.
    RefPtr<Scene> old = std::move(runningScene_);
    RefPtr<Scene> next = std::move(nextScene_);
    if (auto* transition = dynamic_cast<TransitionScene*>(next.get())) {
        if (transition->getInScene() == old.get()) {
            ENGINE_LOG_WARN("Director: a transition into the running scene is ignored");
            // Puts the running scene back, since the move above emptied the member; the rejected
            // transition is released on return.
            runningScene_ = old;
            return;
        }
        // The outgoing scene stays entered until the transition ends.
        transition->setOutScene(old.get());
        if (old) old->onExitTransitionDidStart();
        // Set before onEnter(), so getRunningScene() already returns the transition while it is
        // being entered.
        runningScene_ = next;
        next->onEnter();
        // The transition can finish inside onEnter(). The nested call takes the first branch and
        // hands over at once, so the finished transition is not drawn for a frame.
        if (transition->isFinished()) applyNextScene();  // a zero-length transition
        return;
    }
    // Without a transition the old scene is exited and cleaned up completely before the next one
    // enters, so the two are never active together.
    if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
    runningScene_ = next;
    next->onEnter();
    next->onEnterTransitionDidFinish();
}

void Director::end() {
    // Dropped first so that the pending scene cannot start after the running one has ended.
    nextScene_ = nullptr;
    if (RefPtr<Scene> old = std::move(runningScene_)) {
        // Both scenes of a transition still in progress are entered.
        RefPtr<Scene> in, out;
        // References are taken before the transition exits, so both scenes outlive whatever its
        // onExit() and cleanup() let go of.
        if (auto* transition = dynamic_cast<TransitionScene*>(old.get())) {
            in = transition->getInScene();
            out = transition->getOutScene();
        }
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        // Outgoing scene first, then incoming. Both are null when the running scene was an
        // ordinary one, and the loop skips them.
        for (Scene* scene : {out.get(), in.get()}) {
            if (!scene) continue;
            scene->onExit();
            scene->cleanup();
            scene->setVisible(true);
        }
    }
    // Done even when no scene was running.
    eventDispatcher_->setTouchEventsEnabled(true);
}

// --- Frame loop ----------------------------------------------------------------------------------

void Director::mainLoop() {
    auto now = std::chrono::steady_clock::now();
    // The nominal interval stands in when there is no earlier frame to measure from.
    double dt = animationInterval_;
    if (clockValid_) {
        dt = std::chrono::duration<double>(now - lastFrame_).count();
        // With the default interval, a gap of 0.4 s is replaced by 1/60 s, while one of 0.2 s is
        // passed on as measured.
        if (dt > kMaxMeasuredFrame || dt < 0.0) dt = animationInterval_;
    }
    lastFrame_ = now;
    clockValid_ = true;
    mainLoop(static_cast<float>(dt));
}

void Director::mainLoop(float dt) {
    // A negative time counts as zero, so timers and actions cannot run backwards.
    deltaTime_ = std::max(0.0f, dt);
    // Polled before the scheduler, so this frame's updates see this frame's input.
    if (inputPoll_) inputPoll_();
    if (paused_) {
        scheduler_->runQueuedFunctions();  // messages from other threads still arrive while paused
    } else {
        scheduler_->update(deltaTime_);
    }
    // Outside the pause check, so scenes can still be changed while paused.
    applyNextScene();
    // Updates and scene changes run even without a renderer; only drawing is skipped.
    if (renderer_) {
        renderer_->beginFrame();
        if (runningScene_) runningScene_->visit(*renderer_, AffineTransform::IDENTITY);
        renderer_->endFrame();
    }
    // Drained last, so an autoreleased object made during the frame lives until the frame is
    // drawn. Anything nobody retained by then is released here.
    AutoreleasePool::base().clear();
    ++totalFrames_;
}

void Director::setAnimationInterval(double seconds) {
    if (seconds > 0.0) animationInterval_ = seconds;
}

void Director::startAnimation() {
    animating_ = true;
    // Makes the next measured frame use the nominal interval instead of the whole time spent
    // stopped.
    clockValid_ = false;
}

// mainLoop() does not test this flag; the platform loop has to ask isAnimating().
void Director::stopAnimation() { animating_ = false; }

void Director::pause() { paused_ = true; }

void Director::resume() {
    paused_ = false;
    clockValid_ = false;  // time spent paused is not a frame
}

// --- Resolution ----------------------------------------------------------------------------------

void Director::setFrameSize(const Size& pixels) {
    frameSize_ = pixels;
    updateResolution();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0.0f || height <= 0.0f) {
        ENGINE_LOG_ERROR("Director: design resolution %.1f x %.1f ignored", width, height);
        return;
    }
    designSize_ = {width, height};
    policy_ = policy;
    updateResolution();
}

// Derives window size, scales and viewport from the frame size, design size and policy. It must
// run after any of these three changes.
void Director::updateResolution() {
    const double fw = frameSize_.width, fh = frameSize_.height;
    const double dw = designSize_.width, dh = designSize_.height;
    winSize_ = designSize_;
    scaleX_ = scaleY_ = 1.0f;
    // An empty frame or design size would divide by zero below. Scale 1 is kept, so the coordinate
    // conversions can still divide by it.
    if (fw <= 0.0 || fh <= 0.0 || dw <= 0.0 || dh <= 0.0) {
        viewport_ = {0, 0, winSize_.width, winSize_.height};
        return;
    }
    switch (policy_) {
        case ResolutionPolicy::FixedWidth:
            // Design 320 × 480 on a 640 × 1136 frame gives scale 2 and a window of 320 × 568.
            scaleX_ = scaleY_ = static_cast<float>(fw / dw);
            winSize_ = {designSize_.width, roundUpToPoint(dw * fh / fw)};
            break;
        case ResolutionPolicy::FixedHeight:
            // Design 480 × 320 on a 1136 × 640 frame gives scale 2 and a window of 568 × 320.
            scaleX_ = scaleY_ = static_cast<float>(fh / dh);
            winSize_ = {roundUpToPoint(dh * fw / fh), designSize_.height};
            break;
        case ResolutionPolicy::ExactFit:
            scaleX_ = static_cast<float>(fw / dw);
            scaleY_ = static_cast<float>(fh / dh);
            break;
        case ResolutionPolicy::ShowAll:
            // The smaller ratio fits everything in: 480 × 320 on 1024 × 768 uses 2.133, not 2.4,
            // leaving bars of about 42.7 pixels above and below.
            scaleX_ = scaleY_ = static_cast<float>(std::min(fw / dw, fh / dh));
            break;
        case ResolutionPolicy::NoBorder:
            // The larger ratio fills the frame: the same sizes use 2.4, so the viewport is 1152
            // wide and starts at x = -64.
            scaleX_ = scaleY_ = static_cast<float>(std::max(fw / dw, fh / dh));
            break;
    }
    const float vw = winSize_.width * scaleX_, vh = winSize_.height * scaleY_;
    float vx = 0.0f, vy = 0.0f;
    if (policy_ == ResolutionPolicy::ShowAll || policy_ == ResolutionPolicy::NoBorder) {
        vx = (frameSize_.width - vw) / 2.0f;
        vy = (frameSize_.height - vh) / 2.0f;
    }
    viewport_ = {vx, vy, vw, vh};
}

Size Director::getWinSizeInPixels() const { return winSize_ * getContentScaleFactor(); }

Size Director::getVisibleSize() const {
    // Only NoBorder cuts part of the window off. In the 1024 × 768 example 426.7 of 480 points are
    // visible across, starting at x = 26.7.
    if (policy_ == ResolutionPolicy::NoBorder && frameSize_.width > 0.0f && frameSize_.height > 0.0f)
        return {frameSize_.width / scaleX_, frameSize_.height / scaleY_};
    return winSize_;
}

Vec2 Director::getVisibleOrigin() const {
    if (policy_ == ResolutionPolicy::NoBorder) {
        Size visible = getVisibleSize();
        return {(winSize_.width - visible.width) / 2.0f, (winSize_.height - visible.height) / 2.0f};
    }
    return Vec2::ZERO;
}

Rect Director::getVisibleRect() const { return {getVisibleOrigin(), getVisibleSize()}; }

Vec2 Director::convertToGL(const Vec2& p) const {
    // The y axis is flipped in frame pixels first, because the viewport offset is measured with y
    // up.
    const float yUp = frameSize_.height - p.y;
    return {(p.x - viewport_.origin.x) / scaleX_, (yUp - viewport_.origin.y) / scaleY_};
}

Vec2 Director::convertToUI(const Vec2& p) const {
    // The steps of convertToGL() in reverse: scale, add the offset, then flip.
    const float yUp = p.y * scaleY_ + viewport_.origin.y;
    return {p.x * scaleX_ + viewport_.origin.x, frameSize_.height - yUp};
}

void Director::setContentScaleFactor(float scale) {
    if (scale > 0.0f) engine::setContentScaleFactor(scale);
}

float Director::getContentScaleFactor() const { return engine::getContentScaleFactor(); }

// --- Tests ---------------------------------------------------------------------------------------

void Director::reset() {
    // Comes first, so whatever the scene's exit callbacks schedule or register is cleared by the
    // calls below.
    end();
    scheduler_->unscheduleAll();
    actionManager_->removeAllActions();
    eventDispatcher_->removeAllEventListeners();
    eventDispatcher_->setEnabled(true);
    eventDispatcher_->setTouchEventsEnabled(true);
    scheduler_->setTimeScale(1.0f);
    renderer_ = nullptr;
    inputPoll_ = nullptr;
    paused_ = false;
    animating_ = true;
    animationInterval_ = 1.0 / 60.0;
    deltaTime_ = 0.0f;
    totalFrames_ = 0;
    clockValid_ = false;
    frameSize_ = {320, 480};
    designSize_ = {320, 480};
    policy_ = ResolutionPolicy::FixedWidth;
    // Needed after the three inputs are restored; yields a 320 × 480 window at scale 1.
    updateResolution();
    AutoreleasePool::base().clear();
}

}  // namespace engine
