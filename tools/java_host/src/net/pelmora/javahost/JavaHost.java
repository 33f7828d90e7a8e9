// A Java host for the game's shared library, in one process: loads libpelmora.so (and this tool's
// own natives), then runs the game headless from a command line through one native entry, while
// the host classes record what the game asks of them.
//
//   java -cp CLASSES net.pelmora.javahost.JavaHost LIBPELMORA LIBJAVAHOST run GAME-ARGUMENTS...
//   java -cp CLASSES net.pelmora.javahost.JavaHost LIBPELMORA LIBJAVAHOST list
//
// "list" prints the library's own list of the host methods it calls and the native callbacks it
// binds. The run's settings are system properties: javahost.videoFrequency (what
// getVideoAdFrequency answers, 0 by default), javahost.throwFrom (a host method that throws).
package net.pelmora.javahost;

import java.util.Arrays;
import net.pelmora.app.GameUtils.Rewards.HintHelper;
import net.pelmora.app.GameUtils.Rewards.TwitterRewardHelper;
import net.pelmora.app.Incentive.IncentiveActivity;
import net.pelmora.app.Pelmora.Pelmora;

public final class JavaHost {
    private JavaHost() {}

    // Runs the game as the desktop binary would with these arguments; answers its exit code.
    static native int runGame(String[] arguments);

    // "classPath method signature" of every host method the game calls / every native it binds.
    static native String[] hostCalls();
    static native String[] nativeCallbacks();

    // Asks the host for a static method that none of its classes has; answers the call's result.
    static native boolean callMissingMethod();

    // Reports an analytics event from a new native thread of the game's, waiting until it is done.
    static native void reportEventFromNativeThread(String event);

    // A text with a zero character and a character outside the basic plane, to cross both ways.
    static final String THREAD_EVENT = "E_THREAD \u0000 \ud83c\udfae \u30b9\u30c6\u30fc\u30b8";

    private static boolean sceneSeen;
    private static boolean resultSeen;

    public static void main(String[] args) {
        if (args.length < 3) {
            System.err.println("usage: JavaHost LIBPELMORA LIBJAVAHOST run ARGS... | list");
            System.exit(2);
        }
        System.load(args[0]);
        System.load(args[1]);
        if (args[2].equals("list")) {
            for (String call : hostCalls()) print("{\"outgoing\":" + Json.quote(call) + "}");
            for (String callback : nativeCallbacks()) print("{\"callback\":" + Json.quote(callback) + "}");
            return;
        }
        Calls.gameThread = Thread.currentThread();
        int code = runGame(Arrays.copyOfRange(args, 3, args.length));
        print("{\"exit\":" + code + "}");
        System.exit(code);
    }

    static synchronized void print(String line) {
        System.out.println(line);
        System.out.flush();
    }

    private static void printNative(String name, Object result) {
        print("{\"native\":" + Json.quote(name) + ",\"result\":" + Json.value(result) + "," + Calls.threadFields() + "}");
    }

    // What the host does on a call, after recording it and before answering.
    static void react(String call, Object[] arguments) {
        switch (call) {
            case "Pelmora/Pelmora.onSceneEnter":
                if (!sceneSeen) {
                    sceneSeen = true;
                    printNative("Pelmora/Pelmora.windowSizeX", Pelmora.windowSizeX());
                    printNative("Pelmora/Pelmora.windowSizeY", Pelmora.windowSizeY());
                    HintHelper.hintNormCompleted(false);
                    HintHelper.hintNormCompleted(true);
                    printNative("GameUtils/Rewards/HintHelper.hintNormCompleted", null);
                    TwitterRewardHelper.tweetCompleted(true);
                    printNative("GameUtils/Rewards/TwitterRewardHelper.tweetCompleted", null);
                }
                if (Integer.valueOf(6).equals(arguments[0]) && !resultSeen) {
                    resultSeen = true;
                    print("{\"probe\":\"missing\",\"result\":" + callMissingMethod() + "}");
                    reportEventFromNativeThread(THREAD_EVENT);
                    print("{\"probe\":\"thread\",\"sent\":" + Json.quote(THREAD_EVENT) + "}");
                }
                break;
            case "Incentive/IncentiveActivity.showVideoAdColony":
                // The video was watched to the end; the host says so at once, inside the call.
                IncentiveActivity.videoAdCompleted(1);
                printNative("Incentive/IncentiveActivity.videoAdCompleted", null);
                break;
            default:
                break;
        }
    }

    static boolean answerBoolean(String call) {
        switch (call) {
            case "Pelmora/Pelmora.showPopAdReviewRequestWithTag":
                return false;
            default:
                return true;
        }
    }

    static int answerInt(String call) {
        switch (call) {
            case "Incentive/IncentiveActivity.getIncentiveRate_AC":
                return 1;
            case "Incentive/IncentiveActivity.getIncentiveRate_UA":
                return 3;
            case "Incentive/IncentiveActivity.getVideoAdFrequency":
                return Integer.getInteger("javahost.videoFrequency", 0);
            default:
                return 0;
        }
    }
}
