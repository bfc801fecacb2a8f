// The log of calls the stand-in Java classes receive, read back by the native test.
package melodrift.test;

public final class Recorder {
    private static final StringBuilder calls = new StringBuilder();

    private Recorder() {}

    public static synchronized void record(String call) {
        if (calls.length() > 0) calls.append('\n');
        calls.append(call);
    }

    // Everything recorded since the last take, one call a line.
    public static synchronized String take() {
        String all = calls.toString();
        calls.setLength(0);
        return all;
    }
}
