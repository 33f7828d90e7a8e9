// Outgoing bridge calls over the engine's host-call service. Nothing is queued, retried or cached:
// every call looks its method up afresh and falls back at once when the host lacks it.
#include "game/bridge/native_interface.h"

#include "engine/base/log.h"
#include "engine/host/host_call_service.h"
#include "game/bridge/host_classes.h"

namespace pelmora::bridge {

namespace {

engine::HostCallService& host() { return engine::HostCallService::getInstance(); }

void callVoid(const char* classPath, const char* method, const char* signature,
              std::initializer_list<engine::HostValue> arguments = {}) {
    if (!host().callStaticVoidMethod(classPath, method, signature, arguments)) {
        ENGINE_LOG_DEBUG("%s: %s not available", kLogTag, method);
    }
}

bool callBool(const char* classPath, const char* method, const char* signature,
              std::initializer_list<engine::HostValue> arguments = {}) {
    const auto answer = host().callStaticBooleanMethod(classPath, method, signature, arguments);
    if (!answer) ENGINE_LOG_DEBUG("%s: %s not available", kLogTag, method);
    return answer.value_or(false);
}

int callInt(const char* classPath, const char* method, const char* signature) {
    const auto answer = host().callStaticIntMethod(classPath, method, signature);
    if (!answer) ENGINE_LOG_DEBUG("%s: %s not available", kLogTag, method);
    return answer.value_or(0);
}

engine::HostValue text(const std::string& s) { return engine::HostValue{s}; }

constexpr const char* kVoid = "()V";
constexpr const char* kBool = "()Z";
constexpr const char* kInt = "()I";
constexpr const char* kText = "(Ljava/lang/String;)V";
constexpr const char* kTwoTexts = "(Ljava/lang/String;Ljava/lang/String;)V";

}  // namespace

void showVideoAdColony() { callVoid(kClassIncentive, "showVideoAdColony", kVoid); }
bool showVideoUnityAd() { return callBool(kClassIncentive, "showVideoUnityAd", kBool); }
bool isEnableShowUnityAd() { return callBool(kClassIncentive, "isEnableShowUnityAd", kBool); }
bool showVideoAdMaio() { return false; }
bool isEnableShowMaio() { return false; }
int getIncentiveRate_AC() { return callInt(kClassIncentive, "getIncentiveRate_AC", kInt); }
int getIncentiveRate_UA() { return callInt(kClassIncentive, "getIncentiveRate_UA", kInt); }
int getIncentiveRate_MA() { return 0; }
int getVideoAdFrequency() { return callInt(kClassIncentive, "getVideoAdFrequency", kInt); }

void setWindowSize(float width, float height) { callVoid(kClassPelmora, "setWindowSize", "(FF)V", {width, height}); }
void onSceneEnter(int code) { callVoid(kClassPelmora, "onSceneEnter", "(I)V", {int32_t{code}}); }
void rankingShowLeaderBoard(int board) {
    callVoid(kClassPelmora, "rankingShowLeaderBoard", "(I)V", {int32_t{board}});
}
void rankingReportScore(int64_t value, int board) {
    callVoid(kClassPelmora, "rankingReportScore", "(JI)V", {value, int32_t{board}});
}
void launchWebView(const std::string& t) { callVoid(kClassPelmora, "launchWebView", kText, {text(t)}); }
void addWebViewJNI(const std::string& t) { callVoid(kClassPelmora, "addWebView", kText, {text(t)}); }
void closeWebViewJNI() { callVoid(kClassPelmora, "closeWebView", kVoid); }
void launchTwitter(int value, int64_t score, const std::string& t) {
    callVoid(kClassPelmora, "launchTwitter", "(IJLjava/lang/String;)V", {int32_t{value}, score, text(t)});
}
void launchTwitterWithMessage(const std::string& t) {
    callVoid(kClassPelmora, "launchTwitterWithMessage", kText, {text(t)});
}
void launchTwitterWithImage(const std::string& t, const std::string& image) {
    callVoid(kClassPelmora, "launchTwitterWithImage", kTwoTexts, {text(t), text(image)});
}
void oauthLaunchTwitterWithMessage(const std::string& t) {
    callVoid(kClassPelmora, "oauthLaunchTwitterWithMessage", kText, {text(t)});
}
void oauthLaunchTwitterWithImage(const std::string& t, const std::string& image) {
    callVoid(kClassPelmora, "oauthLaunchTwitterWithImage", kTwoTexts, {text(t), text(image)});
}

void showReviewPopup() { callVoid(kClassPelmora, "showReviewPopup", kVoid); }
void reportFlurryWithGameCount(int count) {
    callVoid(kClassPelmora, "reportFlurryWithGameCount", "(I)V", {int32_t{count}});
}
void reportFlurryWithEvent(const std::string& event) {
    callVoid(kClassPelmora, "reportFlurryWithEvent", kText, {text(event)});
}
void showWallAd() { callVoid(kClassPelmora, "showWallAd", kVoid); }
void showInterstitialAdWithCount(int count) { callVoid(kClassPelmora, "showOptionalAd", "(I)V", {int32_t{count}}); }
void showInterstitialAdEveryTime() { callVoid(kClassPelmora, "showOptionalAdRank", kVoid); }
void showExitAd() { callVoid(kClassPelmora, "showExitAd", kVoid); }
bool getIsNeedToDisplay() { return true; }
void showPopAdInterstitialWithTag(const std::string& tag) {
    callVoid(kClassPelmora, "showPopAdInterstitialWithTag", kText, {text(tag)});
}
bool showPopAdReviewRequestWithTag(const std::string& tag) {
    return callBool(kClassPelmora, "showPopAdReviewRequestWithTag", "(Ljava/lang/String;)Z", {text(tag)});
}

void showFelloLocalNotification(const std::string& t, int seconds, const std::string& key) {
    callVoid(kClassPelmora, "showFelloLocalNotification", "(Ljava/lang/String;ILjava/lang/String;)V",
             {text(t), int32_t{seconds}, text(key)});
}
void cancelFelloLocalNotification(const std::string& key) {
    callVoid(kClassPelmora, "cancelFelloLocalNotification", kText, {text(key)});
}
void showIndicator() { callVoid(kClassPelmora, "showIndicator", kVoid); }
void hideIndicator() { callVoid(kClassPelmora, "hideIndicator", kVoid); }
void showHintAlert(const std::string& t, int value) {
    callVoid(kClassPelmora, "showHintAlert", "(Ljava/lang/String;I)V", {text(t), int32_t{value}});
}
bool getIsConnected() { return callBool(kClassPelmora, "getIsConnected", kBool); }

}  // namespace pelmora::bridge
