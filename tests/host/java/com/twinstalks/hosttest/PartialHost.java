package com.twinstalks.hosttest;

/** A host that offers neither the store page nor the social page. */
public final class PartialHost {
    private PartialHost() {}

    public static void pushScore(int score) { HostLog.record("pushScore", Integer.toString(score)); }

    public static void pushAchivement(String id) { HostLog.record("pushAchivement", id); }

    public static void showLeaderboard() { HostLog.record("showLeaderboard", null); }

    public static void showAchievement() { HostLog.record("showAchievement", null); }
}
