// Incoming host callbacks. They touch the director, the running scene and the event dispatcher
// without locking: the host calls them on the thread that runs the frame loop.
#include "game/bridge/native_callbacks.h"

#include "engine/actions/call_func.h"
#include "engine/actions/delay_time.h"
#include "engine/actions/sequence.h"
#include "engine/base/log.h"
#include "engine/base/value.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/host/host_call_service.h"
#include "engine/input/event_dispatcher.h"
#include "game/bridge/host_classes.h"

namespace pelmora::bridge {

namespace {

// Runs `dispatch` on the running scene after the callback delay; false without a running scene.
bool runOnSceneAfterDelay(std::function<void()> dispatch) {
    // Both the director and its running scene may be absent, for instance when the host calls
    // before the first scene runs; nothing is scheduled then.
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director ? director->getRunningScene() : nullptr;
    if (!scene) return false;
    // The action belongs to the scene and runs from its action sequence, so the caller returns
    // before the event goes out.
    scene->runAction(engine::Sequence::create(engine::DelayTime::create(kCallbackDispatchDelay),
                                              engine::CallFunc::create(std::move(dispatch))));
    return true;
}

}  // namespace

void dispatchVideoCompleted(bool completed) {
    // `completed` is captured by value because the lambda runs after this function has returned.
    // Listeners get the event for a skipped video as well, and tell the two apart by the flag.
    runOnSceneAfterDelay([completed] {
        engine::Value flag(completed);  // lives until the dispatch returns
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kVideoCompletedEvent, &flag);
    });
}

// Only 1 counts as watched; 0, 2 or -1 are all passed on as false.
void videoAdCompleted(int result) { dispatchVideoCompleted(result == 1); }

float windowSizeX() {
    ENGINE_LOG_DEBUG("%s: windowSizeX", kLogTag);
    const float width = engine::Director::getInstance()->getWinSize().width;
    ENGINE_LOG_DEBUG("%s: windowSizeX %f", kLogTag, width);
    return width;
}

float windowSizeY() {
    ENGINE_LOG_DEBUG("%s: windowSizeY", kLogTag);
    const float height = engine::Director::getInstance()->getWinSize().height;
    ENGINE_LOG_DEBUG("%s: windowSizeY %f", kLogTag, height);
    return height;
}

// Unlike the video and tweet results, this event is dispatched at once, so its listeners run
// before the host's call returns and no running scene is needed. An unmet quota sends no event.
void hintNormCompleted(bool done) {
    if (!done) {
        ENGINE_LOG_DEBUG("%s: ヒントを得るためのノルマをこなしていない", kLogTag);
        return;
    }
    ENGINE_LOG_DEBUG("%s: ヒントを得るためのノルマ達成", kLogTag);
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kShareHintEvent);
}

void tweetCompleted(bool done) {
    if (!done) {
        ENGINE_LOG_DEBUG("%s: ツイートのノルマをこなしていない", kLogTag);
        return;
    }
    ENGINE_LOG_DEBUG("%s: ツイート完了", kLogTag);
    // Nothing is captured, as the event carries no data: its arrival alone means the tweet was
    // done.
    runOnSceneAfterDelay(
        [] { engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kTweetRewardEvent); });
}

// The class, name and signature given here are what the host's call is matched by. Each lambda
// unpacks its arguments by the signature's types, so the two must change together: "(I)V" goes
// with int32_t and "(Z)V" with bool.
void registerNativeCallbacks() {
    using engine::HostValue;
    engine::HostCallService& service = engine::HostCallService::getInstance();
    service.registerNativeMethod(kClassIncentive, "videoAdCompleted", "(I)V", [](std::span<const HostValue> a) {
        // std::get throws when the value holds another type, and a[0] is not bounds-checked, so
        // this depends on exactly the one integer that the signature declares.
        videoAdCompleted(std::get<int32_t>(a[0]));
        // An empty HostValue stands for the V (void) return.
        return HostValue{};
    });
    // "()F" promises a float, which is why windowSizeX returns float and its result is wrapped
    // without conversion.
    service.registerNativeMethod(kClassPelmora, "windowSizeX", "()F",
                                 [](std::span<const HostValue>) { return HostValue{windowSizeX()}; });
    service.registerNativeMethod(kClassPelmora, "windowSizeY", "()F",
                                 [](std::span<const HostValue>) { return HostValue{windowSizeY()}; });
    service.registerNativeMethod(kClassHintHelper, "hintNormCompleted", "(Z)V", [](std::span<const HostValue> a) {
        hintNormCompleted(std::get<bool>(a[0]));
        return HostValue{};
    });
    service.registerNativeMethod(kClassTwitterReward, "tweetCompleted", "(Z)V", [](std::span<const HostValue> a) {
        tweetCompleted(std::get<bool>(a[0]));
        return HostValue{};
    });
}

}  // namespace pelmora::bridge
