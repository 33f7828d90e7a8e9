// Outgoing bridge calls over the engine's host-call service. Nothing is queued, retried or cached:
// every call looks its method up afresh and falls back at once when the host lacks it.
#include "game/bridge/native_interface.h"

#include "engine/base/log.h"
#include "engine/host/host_call_service.h"
#include "game/bridge/host_calls.h"

namespace pelmora::bridge {

// Lists the host calls and turns each outgoing function into one static call on the host. The
// functions wrap their arguments as host values and hand a host_call entry to one of three
// helpers, which pass its class path, method and signature to the engine's service. A few answers
// are constants given here without reaching the host. The functions share no state, so none of
// them depends on an earlier call.
std::span<const HostCall> hostCalls() {
// Only the entry's name is used, because the host_call constant already carries the other three
// values. The table therefore follows the order of PELMORA_HOST_CALLS and grows with it.
#define PELMORA_LIST_HOST_CALL(name, classPath, method, signature) host_call::name,
    // Static storage keeps the returned span valid after the function ends; a local array would
    // leave it dangling.
    static constexpr HostCall kAll[] = {PELMORA_HOST_CALLS(PELMORA_LIST_HOST_CALL)};
#undef PELMORA_LIST_HOST_CALL
    return kAll;
}

namespace {

engine::HostCallService& host() { return engine::HostCallService::getInstance(); }

// Callers are not told whether the call got through; a false result ends in the debug log.
void callVoid(const HostCall& call, std::initializer_list<engine::HostValue> arguments = {}) {
    if (!host().callStaticVoidMethod(call.classPath, call.method, call.signature, arguments)) {
        ENGINE_LOG_DEBUG("%s: %s not available", kLogTag, call.method);
    }
}

// The service's answer has three states: none, false and true. Folding none into false means a
// caller cannot tell a refusal from an absent method; only the log shows the difference.
bool callBool(const HostCall& call, std::initializer_list<engine::HostValue> arguments = {}) {
    const auto answer = host().callStaticBooleanMethod(call.classPath, call.method, call.signature, arguments);
    if (!answer) ENGINE_LOG_DEBUG("%s: %s not available", kLogTag, call.method);
    return answer.value_or(false);
}

// Takes no arguments because the int calls in this group have none. As with callBool, a 0 may be
// the host's own answer or the fallback.
int callInt(const HostCall& call) {
    const auto answer = host().callStaticIntMethod(call.classPath, call.method, call.signature);
    if (!answer) ENGINE_LOG_DEBUG("%s: %s not available", kLogTag, call.method);
    return answer.value_or(0);
}

engine::HostValue text(const std::string& s) { return engine::HostValue{s}; }

}  // namespace

void showVideoAdColony() { callVoid(host_call::showVideoAdColony); }
bool showVideoUnityAd() { return callBool(host_call::showVideoUnityAd); }
bool isEnableShowUnityAd() { return callBool(host_call::isEnableShowUnityAd); }
// This and isEnableShowMaio agree on false, and neither leaves a log line since no lookup is made.
bool showVideoAdMaio() { return false; }
bool isEnableShowMaio() { return false; }
int getIncentiveRate_AC() { return callInt(host_call::getIncentiveRate_AC); }
int getIncentiveRate_UA() { return callInt(host_call::getIncentiveRate_UA); }
int getIncentiveRate_MA() { return 0; }
int getVideoAdFrequency() { return callInt(host_call::getVideoAdFrequency); }

void setWindowSize(float width, float height) { callVoid(host_call::setWindowSize, {width, height}); }
// The braces pick a 32-bit host value and reject a narrowing conversion at compile time.
void onSceneEnter(int code) { callVoid(host_call::onSceneEnter, {int32_t{code}}); }
void rankingShowLeaderBoard(int board) {
    callVoid(host_call::rankingShowLeaderBoard, {int32_t{board}});
}
// The score stays 64 bits wide, so values above 2147483647 are not cut; only the board is sent as
// 32 bits.
void rankingReportScore(int64_t value, int board) {
    callVoid(host_call::rankingReportScore, {value, int32_t{board}});
}
void launchWebView(const std::string& t) { callVoid(host_call::launchWebView, {text(t)}); }
void addWebViewJNI(const std::string& t) { callVoid(host_call::addWebViewJNI, {text(t)}); }
void closeWebViewJNI() { callVoid(host_call::closeWebViewJNI); }
void launchTwitter(int value, int64_t score, const std::string& t) {
    callVoid(host_call::launchTwitter, {int32_t{value}, score, text(t)});
}
void launchTwitterWithMessage(const std::string& t) {
    callVoid(host_call::launchTwitterWithMessage, {text(t)});
}
void launchTwitterWithImage(const std::string& t, const std::string& image) {
    callVoid(host_call::launchTwitterWithImage, {text(t), text(image)});
}
void oauthLaunchTwitterWithMessage(const std::string& t) {
    callVoid(host_call::oauthLaunchTwitterWithMessage, {text(t)});
}
void oauthLaunchTwitterWithImage(const std::string& t, const std::string& image) {
    callVoid(host_call::oauthLaunchTwitterWithImage, {text(t), text(image)});
}

void showReviewPopup() { callVoid(host_call::showReviewPopup); }
void reportFlurryWithGameCount(int count) {
    callVoid(host_call::reportFlurryWithGameCount, {int32_t{count}});
}
void reportFlurryWithEvent(const std::string& event) {
    callVoid(host_call::reportFlurryWithEvent, {text(event)});
}
void showWallAd() { callVoid(host_call::showWallAd); }
void showInterstitialAdWithCount(int count) { callVoid(host_call::showInterstitialAdWithCount, {int32_t{count}}); }
void showInterstitialAdEveryTime() { callVoid(host_call::showInterstitialAdEveryTime); }
void showExitAd() { callVoid(host_call::showExitAd); }
// None of the advertising functions here consults this answer.
bool getIsNeedToDisplay() { return true; }
void showPopAdInterstitialWithTag(const std::string& tag) {
    callVoid(host_call::showPopAdInterstitialWithTag, {text(tag)});
}
bool showPopAdReviewRequestWithTag(const std::string& tag) {
    return callBool(host_call::showPopAdReviewRequestWithTag, {text(tag)});
}

// The delay is passed on as given, zero and negative values included. The key is not remembered
// here, so a caller that wants to cancel later has to keep it.
void showFelloLocalNotification(const std::string& t, int seconds, const std::string& key) {
    callVoid(host_call::showFelloLocalNotification,
             {text(t), int32_t{seconds}, text(key)});
}
void cancelFelloLocalNotification(const std::string& key) {
    callVoid(host_call::cancelFelloLocalNotification, {text(key)});
}
void showIndicator() { callVoid(host_call::showIndicator); }
void hideIndicator() { callVoid(host_call::hideIndicator); }
void showHintAlert(const std::string& t, int value) {
    callVoid(host_call::showHintAlert, {text(t), int32_t{value}});
}
// False means either that the host reports no connection or that it could not answer.
bool getIsConnected() { return callBool(host_call::getIsConnected); }

}  // namespace pelmora::bridge
