// The host activity: scene reports, rankings, sharing, web views, analytics, advertisements and
// notifications, each recorded with its arguments; and the window-size natives.
package net.pelmora.app.Pelmora;

import net.pelmora.javahost.Calls;

public final class Pelmora {
    private Pelmora() {}

    private static final String P = "Pelmora/Pelmora";

    public static native float windowSizeX();

    public static native float windowSizeY();

    public static void setWindowSize(float width, float height) { Calls.record(P, "setWindowSize", width, height); }

    public static void onSceneEnter(int code) { Calls.record(P, "onSceneEnter", code); }

    public static void rankingShowLeaderBoard(int board) { Calls.record(P, "rankingShowLeaderBoard", board); }

    public static void rankingReportScore(long value, int board) { Calls.record(P, "rankingReportScore", value, board); }

    public static void launchWebView(String page) { Calls.record(P, "launchWebView", page); }

    public static void addWebView(String page) { Calls.record(P, "addWebView", page); }

    public static void closeWebView() { Calls.record(P, "closeWebView"); }

    public static void launchTwitter(int value, long score, String text) {
        Calls.record(P, "launchTwitter", value, score, text);
    }

    public static void launchTwitterWithMessage(String text) { Calls.record(P, "launchTwitterWithMessage", text); }

    public static void launchTwitterWithImage(String text, String image) {
        Calls.record(P, "launchTwitterWithImage", text, image);
    }

    public static void oauthLaunchTwitterWithMessage(String text) {
        Calls.record(P, "oauthLaunchTwitterWithMessage", text);
    }

    public static void oauthLaunchTwitterWithImage(String text, String image) {
        Calls.record(P, "oauthLaunchTwitterWithImage", text, image);
    }

    public static void showReviewPopup() { Calls.record(P, "showReviewPopup"); }

    public static void reportFlurryWithGameCount(int count) { Calls.record(P, "reportFlurryWithGameCount", count); }

    public static void reportFlurryWithEvent(String event) { Calls.record(P, "reportFlurryWithEvent", event); }

    public static void showWallAd() { Calls.record(P, "showWallAd"); }

    public static void showOptionalAd(int count) { Calls.record(P, "showOptionalAd", count); }

    public static void showOptionalAdRank() { Calls.record(P, "showOptionalAdRank"); }

    public static void showExitAd() { Calls.record(P, "showExitAd"); }

    public static void showFelloLocalNotification(String text, int seconds, String key) {
        Calls.record(P, "showFelloLocalNotification", text, seconds, key);
    }

    public static void cancelFelloLocalNotification(String key) { Calls.record(P, "cancelFelloLocalNotification", key); }

    public static void showIndicator() { Calls.record(P, "showIndicator"); }

    public static void hideIndicator() { Calls.record(P, "hideIndicator"); }

    public static void showHintAlert(String text, int value) { Calls.record(P, "showHintAlert", text, value); }

    public static void showPopAdInterstitialWithTag(String tag) { Calls.record(P, "showPopAdInterstitialWithTag", tag); }

    public static boolean showPopAdReviewRequestWithTag(String tag) {
        return Calls.recordBoolean(P, "showPopAdReviewRequestWithTag", tag);
    }

    public static boolean getIsConnected() { return Calls.recordBoolean(P, "getIsConnected"); }
}
