package com.twinstalks.hosttest;

/** Test-only native helpers of the test library: build a game world and step it. */
public final class GameDriver {
    private GameDriver() {}

    /** A fresh stage, an empty store in storeDir, the assets of assetDir, recorded audio. */
    public static native void setUp(String assetDir, String storeDir);

    public static native void tearDown();

    /** A play scene as the only scene, its first frame run. */
    public static native void startRun();

    /** The title screen as the only scene, its first frame run. */
    public static native void showTitle();

    /** The pause dialog over the current play scene. */
    public static native void pushPause();

    public static native void stepFrames(int count);

    /** The scene stack, bottom to top, each scene by the name of its dialog or screen. */
    public static native String[] sceneStack();

    /** Whether popping the last scene has ended the frame loop. */
    public static native boolean isEnded();

    public static native void setUnlocked(int missionId, boolean unlocked);

    /** The hosted identifier of a mission ("" when it has none). */
    public static native String hostedId(int missionId);

    /** The stored push marker under key. */
    public static native boolean marker(String key);

    public static native void setMarker(String key, boolean value);

    /** The player's sound switch, as the options dialog sets it. */
    public static native void setSound(boolean on);

    /** Every key of the store, as the UTF-8 bytes it is stored under. */
    public static native byte[][] storeKeys();

    /** Points the bridge at another host class (binary name with slashes); null: the activity. */
    public static native void useHostClass(String className);

    /**
     * Calls a JNIConnector operation on this thread: pushScore (argument: the number),
     * pushAchivement (argument: the identifier), showLeaderboard, showAchievement, rateUs,
     * likeUs, vibrate (argument: the milliseconds).
     */
    public static native void connector(String operation, String argument);

    /** The same on a thread the VM has never seen; returns when that thread has finished. */
    public static native void connectorOnNewThread(String operation, String argument);

    /** Stores a best score, as a finished run would, and reloads the run data. */
    public static native void setBestScore(int score);

    /** The safe area's insets the window would fit its picture into: left, top, right, bottom. */
    public static native int[] safeInsets();
}
