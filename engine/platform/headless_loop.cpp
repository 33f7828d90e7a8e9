// HeadlessLoop: fixed-step frames and scripted input.
#include "engine/platform/headless_loop.h"

#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/platform/application.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/renderer.h"

namespace engine {

// Plays a script of touches and keys against the Director at a fixed step. The inject methods only
// store input in two multimaps keyed by frame number; runFrames raises frame_ and calls mainLoop,
// whose input step comes back to pollInput to dispatch what is due. The Director holds a callback
// into this object and, with drawing on, a bare renderer pointer, so both are withdrawn before
// their targets go.
HeadlessLoop::HeadlessLoop(Size framePixels) {
    Director* director = Director::getInstance();
    director->setFrameSize(framePixels);
    director->setInputPoll([this] { pollInput(); });
}

HeadlessLoop::~HeadlessLoop() {
    // A total is worth a line only when some were left out: after 8 strays, 5 have had their own
    // line and this reports 8 in all, 3 not reported.
    if (orphanPhases_ > kReportedOrphanPhases) {
        ENGINE_LOG_WARN("HeadlessLoop: %lld touch phases in all had no beginning (%lld not reported)", orphanPhases_,
                        orphanPhases_ - kReportedOrphanPhases);
    }
    Director* director = Director::getInstance();
    director->setInputPoll(nullptr);
    if (renderer_ && director->getRenderer() == renderer_.get()) director->setRenderer(nullptr);
}

void HeadlessLoop::setDrawing(bool enabled) {
    Director* director = Director::getInstance();
    if (enabled && !renderer_) {
        backend_ = std::make_unique<NullRenderBackend>();
        renderer_ = std::make_unique<Renderer>(backend_.get());
        director->setRenderer(renderer_.get());
    } else if (!enabled && renderer_) {
        // The Director must let go before the renderer dies, unless another renderer has taken its
        // place; the renderer then goes before the backend it was built on.
        if (director->getRenderer() == renderer_.get()) director->setRenderer(nullptr);
        renderer_.reset();
        backend_.reset();
    }
}

bool HeadlessLoop::launch(Application& application) { return application.launch(); }

int HeadlessLoop::runFrames(int count) {
    Director* director = Director::getInstance();
    int ran = 0;
    for (int i = 0; i < count; ++i) {
        // Asked again before each frame: if the 4th of 10 stops the animation, that frame still
        // counts and the result is 4.
        if (!director->isAnimating()) break;
        ++frame_;
        director->mainLoop(FRAME_TIME);
        ++ran;
    }
    return ran;
}

bool HeadlessLoop::runUntil(const std::function<bool()>& done, int maxFrames) {
    // done() is not asked beforehand, so a condition that already holds still costs one frame.
    for (int i = 0; i < maxFrames; ++i) {
        if (runFrames(1) == 0) return false;
        if (done()) return true;
    }
    return false;
}

void HeadlessLoop::injectTouch(long long frame, EventTouch::EventCode phase, int id, const Vec2& location) {
    // Equal keys keep their insertion order in a multimap, so phases injected for one frame are
    // dispatched in the order they were injected.
    touches_.emplace(frame, TouchInput{phase, id, location});
}

void HeadlessLoop::injectTap(long long frame, int id, const Vec2& location) {
    injectTouch(frame, EventTouch::EventCode::Began, id, location);
    injectTouch(frame + 1, EventTouch::EventCode::Ended, id, location);
}

void HeadlessLoop::injectKey(long long frame, KeyCode key, bool pressed) { keys_.emplace(frame, KeyInput{key, pressed}); }

std::size_t HeadlessLoop::getPendingInputCount() const { return touches_.size() + keys_.size(); }

void HeadlessLoop::enterBackground(Application& application) { application.enterBackground(); }

void HeadlessLoop::enterForeground(Application& application) { application.enterForeground(); }

void HeadlessLoop::pollInput() {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // Input scheduled for frames that were skipped (in the background) is dropped, as a real
    // screen would not deliver it either.
    for (auto it = touches_.begin(); it != touches_.end() && it->first <= frame_;) {
        const TouchInput input = it->second;
        const bool due = it->first == frame_;
        it = touches_.erase(it);
        if (!due) continue;
        // Looking up an unknown finger creates an empty entry; the stray branch below erases it
        // again.
        RefPtr<Touch>& touch = live_[input.id];
        if (input.phase == EventTouch::EventCode::Began) {
            touch = new Touch();
            touch->release();  // the map holds the only reference
        } else if (!touch) {
            live_.erase(input.id);
            // A script of a million stray moves reports the first few, then a count at the end.
            if (++orphanPhases_ <= kReportedOrphanPhases) {
                ENGINE_LOG_WARN("HeadlessLoop: touch %d has no beginning; phase dropped", input.id);
            }
            continue;
        }
        touch->setTouchInfo(input.id, input.location.x, input.location.y);
        // The erase below drops the map's reference and leaves `touch` dangling, so this one keeps
        // the Touch alive through the dispatch.
        RefPtr<Touch> keep = touch;
        if (input.phase == EventTouch::EventCode::Ended || input.phase == EventTouch::EventCode::Cancelled)
            live_.erase(input.id);
        dispatcher->dispatchTouches(input.phase, {keep.get()});
    }
    for (auto it = keys_.begin(); it != keys_.end() && it->first <= frame_;) {
        const KeyInput input = it->second;
        const bool due = it->first == frame_;
        it = keys_.erase(it);
        if (due) dispatcher->dispatchKey(input.key, input.pressed);
    }
}

}  // namespace engine
