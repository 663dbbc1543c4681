package com.twinstalks.game;

import com.twinstalks.hosttest.HostLog;

/**
 * The host activity as the library sees it, without Android: the seven static methods record
 * each call with its argument, and the three native methods are declared exactly as the real
 * activity declares them.
 */
public final class TwinStalksActivity {
    private TwinStalksActivity() {}

    public static native void onBack();

    public static native void onPushAchievementListener(String id);

    public static native void onSafeInsets(int left, int top, int right, int bottom);

    public static void pushScore(int score) { HostLog.record("pushScore", Integer.toString(score)); }

    public static void pushAchivement(String id) { HostLog.record("pushAchivement", id); }

    public static void showLeaderboard() { HostLog.record("showLeaderboard", null); }

    public static void showAchievement() { HostLog.record("showAchievement", null); }

    public static void rateUs() { HostLog.record("rateUs", null); }

    public static void likeUsFB() { HostLog.record("likeUsFB", null); }

    public static void vibrate(int milliseconds) { HostLog.record("vibrate", Integer.toString(milliseconds)); }
}
