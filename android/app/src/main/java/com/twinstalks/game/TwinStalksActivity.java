package com.twinstalks.game;

import android.content.ActivityNotFoundException;
import android.content.Context;
import android.content.Intent;
import android.net.Uri;
import android.os.Build;
import android.os.Bundle;
import android.os.VibrationEffect;
import android.os.Vibrator;
import android.view.KeyEvent;

import org.libsdl.app.SDLActivity;

/**
 * The host activity of the game's native library. The library calls the seven static methods
 * below from its frame-loop thread; they hand the work to the UI thread. In the other direction
 * the activity forwards the back key and the service's confirmations through the two native
 * methods, which the library queues for its next frame.
 */
public class TwinStalksActivity extends SDLActivity {
    private static volatile TwinStalksActivity current;
    private static volatile GameService gameService = GameService.NONE;

    /** Replaces the game service; call before the activity is created. */
    public static void setGameService(GameService service) {
        gameService = service != null ? service : GameService.NONE;
    }

    // ---- native entry points (the library exports them) ----

    public static native void onBack();

    public static native void onPushAchievementListener(String id);

    // ---- called by the library ----

    public static void pushScore(final int score) {
        onUiThread(new Runnable() {
            @Override public void run() { gameService.submitScore(score); }
        });
    }

    public static void pushAchivement(final String id) {
        onUiThread(new Runnable() {
            @Override public void run() { gameService.unlockAchievement(id); }
        });
    }

    public static void showLeaderboard() {
        onUiThread(new Runnable() {
            @Override public void run() { gameService.showLeaderboard(); }
        });
    }

    public static void showAchievement() {
        onUiThread(new Runnable() {
            @Override public void run() { gameService.showAchievements(); }
        });
    }

    public static void rateUs() {
        openPage(HostConfig.STORE_PAGE_URL);
    }

    public static void likeUsFB() {
        openPage(HostConfig.SOCIAL_PAGE_URL);
    }

    /**
     * A short buzz (a hit, a fall); the game calls it only with the sound switched on. A phone
     * without a vibrator stays still. The vibrator may be used from any thread.
     */
    public static void vibrate(final int milliseconds) {
        final TwinStalksActivity activity = current;
        if (activity == null || milliseconds <= 0) return;
        final Object service = activity.getSystemService(Context.VIBRATOR_SERVICE);
        if (!(service instanceof Vibrator)) return;
        final Vibrator vibrator = (Vibrator) service;
        if (!vibrator.hasVibrator()) return;
        if (Build.VERSION.SDK_INT >= Build.VERSION_CODES.O) {
            vibrator.vibrate(VibrationEffect.createOneShot(milliseconds, VibrationEffect.DEFAULT_AMPLITUDE));
        } else {
            vibrateBeforeOreo(vibrator, milliseconds);
        }
    }

    @SuppressWarnings("deprecation")
    private static void vibrateBeforeOreo(Vibrator vibrator, long milliseconds) {
        vibrator.vibrate(milliseconds);
    }

    // ---- the activity ----

    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "SDL2_image", "SDL2_mixer", "twinstalks_jni"};
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        current = this;
        gameService.start(this, new GameService.AchievementListener() {
            @Override public void onAchievementAccepted(String id) {
                if (id != null) onPushAchievementListener(id);
            }
        });
    }

    @Override
    protected void onDestroy() {
        if (current == this) current = null;
        super.onDestroy();
    }

    /**
     * The back key goes to the game only, never to SDL's own key handling as well: the game
     * decides whether it pauses, closes a dialog or leaves.
     */
    @Override
    public boolean dispatchKeyEvent(KeyEvent event) {
        if (event.getKeyCode() == KeyEvent.KEYCODE_BACK) {
            if (event.getAction() == KeyEvent.ACTION_UP && !event.isCanceled()) onBack();
            return true;
        }
        return super.dispatchKeyEvent(event);
    }

    static boolean isWebAddress(String url) {
        if (url == null) return false;
        final String lower = url.toLowerCase(java.util.Locale.ROOT);
        final int start = lower.startsWith("https://") ? 8 : lower.startsWith("http://") ? 7 : -1;
        if (start < 0 || url.length() == start) return false;
        for (int i = 0; i < url.length(); ++i) {
            final char c = url.charAt(i);
            if (c <= ' ' || c == 0x7f) return false;
        }
        return true;
    }

    private static void openPage(final String url) {
        if (!isWebAddress(url)) return;
        onUiThread(new Runnable() {
            @Override public void run() {
                final TwinStalksActivity activity = current;
                if (activity == null) return;
                try {
                    activity.startActivity(new Intent(Intent.ACTION_VIEW, Uri.parse(url)));
                } catch (ActivityNotFoundException noBrowser) {
                    // Nothing can show the page: the game goes on.
                }
            }
        });
    }

    private static void onUiThread(Runnable work) {
        final TwinStalksActivity activity = current;
        if (activity != null) activity.runOnUiThread(work);
    }
}
