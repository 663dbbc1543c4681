package com.twinstalks.hosttest;

import java.util.ArrayList;
import java.util.List;

/** The calls the test hosts received, in order, as "method" or "method argument". */
public final class HostLog {
    private static final List<String> calls = new ArrayList<>();
    private static final List<String> arguments = new ArrayList<>();

    private HostLog() {}

    public static synchronized void record(String method, String argument) {
        calls.add(argument == null ? method : method + " " + argument);
        arguments.add(argument);
    }

    public static synchronized List<String> calls() { return new ArrayList<>(calls); }

    /** The argument of every call, exactly as it arrived (null for none). */
    public static synchronized List<String> arguments() { return new ArrayList<>(arguments); }

    public static synchronized void clear() {
        calls.clear();
        arguments.clear();
    }
}
