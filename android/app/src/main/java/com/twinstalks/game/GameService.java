package com.twinstalks.game;

/**
 * The hosted game service behind the activity's static methods (leaderboard and achievements).
 * Plug one in with {@link TwinStalksActivity#setGameService}; every method is called on the UI
 * thread. An implementation reports each achievement the service has accepted through the
 * listener it was given, so the game stops pushing it.
 */
public interface GameService {
    /** Told once the service has accepted an achievement. */
    interface AchievementListener {
        void onAchievementAccepted(String id);
    }

    void start(TwinStalksActivity activity, AchievementListener listener);

    void submitScore(int score);

    void unlockAchievement(String id);

    void showLeaderboard();

    void showAchievements();

    /** Does nothing: the game runs without a service, and achievements stay unconfirmed. */
    GameService NONE = new GameService() {
        @Override public void start(TwinStalksActivity activity, AchievementListener listener) {}
        @Override public void submitScore(int score) {}
        @Override public void unlockAchievement(String id) {}
        @Override public void showLeaderboard() {}
        @Override public void showAchievements() {}
    };
}
