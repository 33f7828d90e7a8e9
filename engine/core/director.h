// Director: runs the scene, owns the frame loop and the engine services, maps design points to pixels.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "engine/base/ref_ptr.h"
#include "engine/core/resolution_policy.h"
#include "engine/math/rect.h"
#include "engine/math/size.h"
#include "engine/math/vec2.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;

// One frame (`mainLoop`): poll input (the installed input poll dispatches its events) → scheduler
// (actions first, then per-frame updates by priority, then interval timers; skipped while paused)
// → scene change → visit and draw into the renderer (when one is set) → drain the base
// autorelease pool. Lives for the process; tests call reset() between cases.
class Director {
public:
    // The process-wide director.
    static Director* getInstance();

    // --- Scenes ----------------------------------------------------------------------------------
    // Makes `scene` the first running scene at the next scene-change step.
    void runWithScene(Scene* scene);
    // Replaces the running scene at the next scene-change step (a TransitionScene animates it);
    // a request made while a transition runs waits until the transition is over.
    void replaceScene(Scene* scene);
    // The running scene (a TransitionScene while one runs), or null.
    Scene* getRunningScene() const { return runningScene_.get(); }
    // The scene waiting for the next scene-change step, or null.
    Scene* getNextScene() const { return nextScene_.get(); }
    // Exits and cleans up the running scene and drops the pending one.
    void end();

    // --- Frame loop ------------------------------------------------------------------------------
    // Runs one frame with a fixed frame time of `dt` seconds.
    void mainLoop(float dt);
    // Runs one frame with the time measured since the previous one (the animation interval for
    // the first frame and after a gap of more than 0.25 s, so a stall does not jump the game).
    void mainLoop();
    // Called at the start of every frame to poll the platform and dispatch its input events.
    void setInputPoll(std::function<void()> poll) { inputPoll_ = std::move(poll); }
    // Seconds between frames the platform loop aims for (default 1/60).
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }
    // Lets the platform loop run frames again (and restarts the frame clock).
    void startAnimation();
    // Asks the platform loop to stop running frames (app in the background).
    void stopAnimation();
    // True unless stopAnimation is in effect.
    bool isAnimating() const { return animating_; }
    // The frame time of the frame in progress (or the last one).
    float getDeltaTime() const { return deltaTime_; }
    // Number of frames run since start (or the last reset).
    unsigned long long getTotalFrames() const { return totalFrames_; }

    // --- Pause -----------------------------------------------------------------------------------
    // Stops every timer, update and action (drawing and input go on).
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // --- Resolution ------------------------------------------------------------------------------
    // The screen (or window) size in pixels, given by the platform.
    void setFrameSize(const Size& pixels);
    const Size& getFrameSize() const { return frameSize_; }
    // Sets the design resolution and how it maps onto the frame.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // The window size in design points (what every layout is computed from).
    const Size& getWinSize() const { return winSize_; }
    // The window size in texture pixels (points × content scale factor).
    Size getWinSizeInPixels() const;
    // The part of the window that is on screen, in design points.
    Size getVisibleSize() const;
    // The bottom-left corner of the visible part, in design points.
    Vec2 getVisibleOrigin() const;
    // getVisibleOrigin and getVisibleSize as one rectangle.
    Rect getVisibleRect() const;
    // Screen pixels per design point, horizontally and vertically.
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Where design point (0, 0) and the window land in the frame, in pixels with y up.
    const Rect& getViewportRect() const { return viewport_; }
    // A platform position (pixels, origin top-left, y down) in design points (y up).
    Vec2 convertToGL(const Vec2& framePixels) const;
    // A design point (y up) as a platform position (pixels, origin top-left, y down).
    Vec2 convertToUI(const Vec2& designPoint) const;
    // Texture pixels per design point (the art's resolution); shared with the renderer.
    void setContentScaleFactor(float scale);
    float getContentScaleFactor() const;

    // --- Services --------------------------------------------------------------------------------
    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }
    // The renderer frames are drawn into (not owned); null draws nothing.
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }

    // Ends the scene, clears every schedule, action and listener and restores the defaults (tests).
    void reset();

private:
    Director();
    void applyNextScene();
    void updateResolution();

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    Renderer* renderer_ = nullptr;
    std::function<void()> inputPoll_;

    RefPtr<Scene> runningScene_;
    RefPtr<Scene> nextScene_;

    bool paused_ = false;
    bool animating_ = true;
    double animationInterval_ = 1.0 / 60.0;
    float deltaTime_ = 0.0f;
    unsigned long long totalFrames_ = 0;
    bool clockValid_ = false;
    std::chrono::steady_clock::time_point lastFrame_;

    Size frameSize_;
    Size designSize_;
    ResolutionPolicy policy_ = ResolutionPolicy::FixedWidth;
    Size winSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    Rect viewport_;
};

}  // namespace engine
