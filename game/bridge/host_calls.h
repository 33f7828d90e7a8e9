// Every static method the game calls on the host side: the class path below the app's package, the
// method name and its signature. The bridge's functions call exactly these entries, and a host can
// read the whole list (hostCalls) to check its own classes against it.
#pragma once

#include <span>

#include "game/bridge/host_classes.h"

namespace pelmora::bridge {

// Turns one macro list into named constants that describe calls to static methods on the host.
// PELMORA_HOST_CALLS hands its rows to whatever macro is passed as X, so the same rows can yield
// other code without a second copy. Here each row becomes a constexpr HostCall in the host_call
// namespace. hostCalls() offers the entries as a span for code that needs to walk them. A new call
// starts as a new row, and the constant follows from it.
struct HostCall {
    // Not a complete class name on its own: "Pelmora/Pelmora" still needs the app's package in
    // front. The rows fill all three fields from string constants with static lifetime, so a
    // HostCall can be copied freely and nothing has to be released.
    const char* classPath;
    // The name on the host side, which may differ from the constant's name: addWebViewJNI calls
    // "addWebView", and showInterstitialAdWithCount calls "showOptionalAd". Match host methods by
    // this text, not by the constant.
    const char* method;
    const char* signature;
};

// X(name, class path, method, signature); `name` is the bridge function that makes the call.
#define PELMORA_HOST_CALLS(X)                                                                                 \
    X(showVideoAdColony, kClassIncentive, "showVideoAdColony", "()V")                                       \
    X(showVideoUnityAd, kClassIncentive, "showVideoUnityAd", "()Z")                                         \
    X(isEnableShowUnityAd, kClassIncentive, "isEnableShowUnityAd", "()Z")                                   \
    X(getIncentiveRate_AC, kClassIncentive, "getIncentiveRate_AC", "()I")                                   \
    X(getIncentiveRate_UA, kClassIncentive, "getIncentiveRate_UA", "()I")                                   \
    X(getVideoAdFrequency, kClassIncentive, "getVideoAdFrequency", "()I")                                   \
    X(setWindowSize, kClassPelmora, "setWindowSize", "(FF)V")                                               \
    X(onSceneEnter, kClassPelmora, "onSceneEnter", "(I)V")                                                  \
    X(rankingShowLeaderBoard, kClassPelmora, "rankingShowLeaderBoard", "(I)V")                              \
    X(rankingReportScore, kClassPelmora, "rankingReportScore", "(JI)V")                                     \
    X(launchWebView, kClassPelmora, "launchWebView", "(Ljava/lang/String;)V")                               \
    X(addWebViewJNI, kClassPelmora, "addWebView", "(Ljava/lang/String;)V")                                  \
    X(closeWebViewJNI, kClassPelmora, "closeWebView", "()V")                                                \
    X(launchTwitter, kClassPelmora, "launchTwitter", "(IJLjava/lang/String;)V")                             \
    X(launchTwitterWithMessage, kClassPelmora, "launchTwitterWithMessage", "(Ljava/lang/String;)V")         \
    X(launchTwitterWithImage, kClassPelmora, "launchTwitterWithImage",                                      \
      "(Ljava/lang/String;Ljava/lang/String;)V")                                                            \
    X(oauthLaunchTwitterWithMessage, kClassPelmora, "oauthLaunchTwitterWithMessage", "(Ljava/lang/String;)V") \
    X(oauthLaunchTwitterWithImage, kClassPelmora, "oauthLaunchTwitterWithImage",                            \
      "(Ljava/lang/String;Ljava/lang/String;)V")                                                            \
    X(showReviewPopup, kClassPelmora, "showReviewPopup", "()V")                                             \
    X(reportFlurryWithGameCount, kClassPelmora, "reportFlurryWithGameCount", "(I)V")                        \
    X(reportFlurryWithEvent, kClassPelmora, "reportFlurryWithEvent", "(Ljava/lang/String;)V")               \
    X(showWallAd, kClassPelmora, "showWallAd", "()V")                                                       \
    X(showInterstitialAdWithCount, kClassPelmora, "showOptionalAd", "(I)V")                                 \
    X(showInterstitialAdEveryTime, kClassPelmora, "showOptionalAdRank", "()V")                              \
    X(showExitAd, kClassPelmora, "showExitAd", "()V")                                                       \
    X(showPopAdInterstitialWithTag, kClassPelmora, "showPopAdInterstitialWithTag", "(Ljava/lang/String;)V") \
    X(showPopAdReviewRequestWithTag, kClassPelmora, "showPopAdReviewRequestWithTag",                        \
      "(Ljava/lang/String;)Z")                                                                              \
    X(showFelloLocalNotification, kClassPelmora, "showFelloLocalNotification",                              \
      "(Ljava/lang/String;ILjava/lang/String;)V")                                                           \
    X(cancelFelloLocalNotification, kClassPelmora, "cancelFelloLocalNotification", "(Ljava/lang/String;)V") \
    X(showIndicator, kClassPelmora, "showIndicator", "()V")                                                 \
    X(hideIndicator, kClassPelmora, "hideIndicator", "()V")                                                 \
    X(showHintAlert, kClassPelmora, "showHintAlert", "(Ljava/lang/String;I)V")                              \
    X(getIsConnected, kClassPelmora, "getIsConnected", "()Z")

namespace host_call {
// `name` is pasted as an identifier, so it must be valid C++ and unique in the list; the other
// columns initialise HostCall in field order. The closing semicolon belongs here because the rows
// have no separators. The closeWebViewJNI row becomes inline constexpr HostCall
// closeWebViewJNI{kClassPelmora, "closeWebView", "()V"};. Being inline, the constant is one object
// however many sources include the header.
#define PELMORA_DECLARE_HOST_CALL(name, classPath, method, signature) \
    inline constexpr HostCall name{classPath, method, signature};
// Expanded inside host_call so that a constant can share its name with a function in
// pelmora::bridge. The class constants still resolve through the enclosing namespace.
PELMORA_HOST_CALLS(PELMORA_DECLARE_HOST_CALL)
#undef PELMORA_DECLARE_HOST_CALL
}  // namespace host_call

// The whole list, in the order above.
std::span<const HostCall> hostCalls();

}  // namespace pelmora::bridge
