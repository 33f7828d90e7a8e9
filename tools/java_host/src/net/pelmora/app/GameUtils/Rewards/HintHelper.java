// The hint reward's side of the host: only its native callback.
package net.pelmora.app.GameUtils.Rewards;

public final class HintHelper {
    private HintHelper() {}

    public static native void hintNormCompleted(boolean done);
}
