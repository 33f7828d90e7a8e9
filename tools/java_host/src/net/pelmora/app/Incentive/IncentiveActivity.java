// The rewarded-video side of the host: the networks' weights and readiness, starting a video, and
// the native callback that reports how the video ended. Every call is recorded.
package net.pelmora.app.Incentive;

import net.pelmora.javahost.Calls;

public final class IncentiveActivity {
    private IncentiveActivity() {}

    public static native void videoAdCompleted(int result);

    public static void showVideoAdColony() {
        Calls.record("Incentive/IncentiveActivity", "showVideoAdColony");
    }

    public static boolean showVideoUnityAd() {
        return Calls.recordBoolean("Incentive/IncentiveActivity", "showVideoUnityAd");
    }

    public static boolean isEnableShowUnityAd() {
        return Calls.recordBoolean("Incentive/IncentiveActivity", "isEnableShowUnityAd");
    }

    public static int getIncentiveRate_AC() {
        return Calls.recordInt("Incentive/IncentiveActivity", "getIncentiveRate_AC");
    }

    public static int getIncentiveRate_UA() {
        return Calls.recordInt("Incentive/IncentiveActivity", "getIncentiveRate_UA");
    }

    public static int getVideoAdFrequency() {
        return Calls.recordInt("Incentive/IncentiveActivity", "getVideoAdFrequency");
    }
}
