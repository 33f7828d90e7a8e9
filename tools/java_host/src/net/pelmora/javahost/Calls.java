// What the host classes were asked: one JSON line on standard output per call, with its arguments
// and the thread it came on ("game" for the thread that runs the game). Then the host answers: it
// reacts as JavaHost scripts it, throws when the run names this method in javahost.throwFrom, and
// returns JavaHost's answer for the method.
package net.pelmora.javahost;

public final class Calls {
    private Calls() {}

    static volatile Thread gameThread;

    public static void record(String classPath, String method, Object... arguments) {
        StringBuilder line = new StringBuilder();
        line.append("{\"call\":").append(Json.quote(classPath + "." + method)).append(",\"args\":[");
        for (int i = 0; i < arguments.length; ++i) {
            if (i > 0) line.append(',');
            line.append(Json.value(arguments[i]));
        }
        line.append("],").append(threadFields()).append('}');
        JavaHost.print(line.toString());
        JavaHost.react(classPath + "." + method, arguments);
        if (method.equals(System.getProperty("javahost.throwFrom"))) {
            throw new IllegalStateException(method + " refused on purpose");
        }
    }

    public static boolean recordBoolean(String classPath, String method, Object... arguments) {
        record(classPath, method, arguments);
        return JavaHost.answerBoolean(classPath + "." + method);
    }

    public static int recordInt(String classPath, String method, Object... arguments) {
        record(classPath, method, arguments);
        return JavaHost.answerInt(classPath + "." + method);
    }

    static String threadFields() {
        Thread current = Thread.currentThread();
        String name = current == gameThread ? "game" : current.getName();
        return "\"thread\":" + Json.quote(name) + ",\"daemon\":" + current.isDaemon();
    }
}
