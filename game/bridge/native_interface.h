// The game's calls into the host side: one function per host static method. Each is fire-and-forget
// or answers a plain bool or int; when the host has no such method the call does nothing and the
// answer is false or 0, so the game runs on without advertising, sharing or rankings.
#pragma once

#include <cstdint>
#include <string>

namespace pelmora::bridge {

// Rewarded videos.
void showVideoAdColony();
bool showVideoUnityAd();
bool isEnableShowUnityAd();
bool showVideoAdMaio();   // answered here: always false
bool isEnableShowMaio();  // answered here: always false
int getIncentiveRate_AC();
int getIncentiveRate_UA();
int getIncentiveRate_MA();  // answered here: always 0
int getVideoAdFrequency();

// Screen, rankings, sharing, web view.
void setWindowSize(float width, float height);
void onSceneEnter(int code);
void rankingShowLeaderBoard(int board);
void rankingReportScore(int64_t value, int board);
void launchWebView(const std::string& text);
void addWebViewJNI(const std::string& text);
void closeWebViewJNI();
void launchTwitter(int value, int64_t score, const std::string& text);
void launchTwitterWithMessage(const std::string& text);
void launchTwitterWithImage(const std::string& text, const std::string& image);
void oauthLaunchTwitterWithMessage(const std::string& text);
void oauthLaunchTwitterWithImage(const std::string& text, const std::string& image);

// Review prompt, analytics, advertising.
void showReviewPopup();
void reportFlurryWithGameCount(int count);
void reportFlurryWithEvent(const std::string& event);
void showWallAd();
void showInterstitialAdWithCount(int count);
void showInterstitialAdEveryTime();
void showExitAd();
bool getIsNeedToDisplay();  // answered here: always true
void showPopAdInterstitialWithTag(const std::string& tag);
bool showPopAdReviewRequestWithTag(const std::string& tag);

// Notifications, indicator, hints, connectivity.
void showFelloLocalNotification(const std::string& text, int seconds, const std::string& key);
void cancelFelloLocalNotification(const std::string& key);
void showIndicator();
void hideIndicator();
void showHintAlert(const std::string& text, int value);
bool getIsConnected();

}  // namespace pelmora::bridge
