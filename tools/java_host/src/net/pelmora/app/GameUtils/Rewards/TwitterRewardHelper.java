// The sharing reward's side of the host: only its native callback.
package net.pelmora.app.GameUtils.Rewards;

public final class TwitterRewardHelper {
    private TwitterRewardHelper() {}

    public static native void tweetCompleted(boolean done);
}
