package com.twinstalks.game;

import android.content.ActivityNotFoundException;
import android.content.Context;
import android.content.Intent;
import android.net.Uri;
import android.os.Build;
import android.os.Bundle;
import android.os.VibrationEffect;
import android.os.Vibrator;
import android.view.DisplayCutout;
import android.view.KeyEvent;
import android.view.View;
import android.view.WindowInsets;
import android.window.OnBackInvokedCallback;
import android.window.OnBackInvokedDispatcher;

import org.libsdl.app.SDLActivity;

/**
 * The host activity of the game's native library. The library calls the seven static methods
 * below from its frame-loop thread; they hand the work to the UI thread. In the other direction
 * the activity forwards the back key, the screen's safe area and the service's confirmations
 * through the three native methods, which the library queues for its next frame.
 */
public class TwinStalksActivity extends SDLActivity {
    private static volatile TwinStalksActivity current;
    private static volatile GameService gameService = GameService.NONE;
    private OnBackInvokedCallback backCallback;

    /** Replaces the game service; call before the activity is created. */
    public static void setGameService(GameService service) {
        gameService = service != null ? service : GameService.NONE;
    }

    // ---- native entry points (the library exports them) ----

    public static native void onBack();

    public static native void onPushAchievementListener(String id);

    /**
     * The pixels at each edge of the window that the system bars and the camera cut-out may
     * cover: the game keeps its picture inside the rest (from Android 15 on, an app is drawn
     * edge to edge, under the bars).
     */
    public static native void onSafeInsets(int left, int top, int right, int bottom);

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
        watchSafeArea();
        watchBack();
        gameService.start(this, new GameService.AchievementListener() {
            @Override public void onAchievementAccepted(String id) {
                if (id != null) onPushAchievementListener(id);
            }
        });
    }

    @Override
    protected void onDestroy() {
        if (backCallback != null) getOnBackInvokedDispatcher().unregisterOnBackInvokedCallback(backCallback);
        backCallback = null;
        if (current == this) current = null;
        super.onDestroy();
    }

    /**
     * From Android 13 on the back gesture and key come as a callback (apps that ask for it, as
     * the manifest does, and every app that targets Android 16, no longer get KEYCODE_BACK);
     * below, dispatchKeyEvent takes the key.
     */
    private void watchBack() {
        if (Build.VERSION.SDK_INT < Build.VERSION_CODES.TIRAMISU) return;
        backCallback = new OnBackInvokedCallback() {
            @Override public void onBackInvoked() { sendBack(); }
        };
        getOnBackInvokedDispatcher().registerOnBackInvokedCallback(OnBackInvokedDispatcher.PRIORITY_DEFAULT, backCallback);
    }

    /**
     * The bars' and the cut-out's insets as they would be with the bars shown: the bars come
     * and go in immersive mode, and the picture should not jump with them.
     */
    private void watchSafeArea() {
        getWindow().getDecorView().setOnApplyWindowInsetsListener(new View.OnApplyWindowInsetsListener() {
            @Override public WindowInsets onApplyWindowInsets(View view, WindowInsets insets) {
                reportSafeInsets(insets);
                return view.onApplyWindowInsets(insets);
            }
        });
    }

    private static void reportSafeInsets(WindowInsets insets) {
        int left, top, right, bottom;
        if (Build.VERSION.SDK_INT >= Build.VERSION_CODES.R) {
            final android.graphics.Insets safe = insets.getInsetsIgnoringVisibility(
                    WindowInsets.Type.systemBars() | WindowInsets.Type.displayCutout());
            left = safe.left;
            top = safe.top;
            right = safe.right;
            bottom = safe.bottom;
        } else {
            left = stableInsetLeft(insets);
            top = stableInsetTop(insets);
            right = stableInsetRight(insets);
            bottom = stableInsetBottom(insets);
            if (Build.VERSION.SDK_INT >= Build.VERSION_CODES.P) {
                final DisplayCutout cutout = insets.getDisplayCutout();
                if (cutout != null) {
                    left = Math.max(left, cutout.getSafeInsetLeft());
                    top = Math.max(top, cutout.getSafeInsetTop());
                    right = Math.max(right, cutout.getSafeInsetRight());
                    bottom = Math.max(bottom, cutout.getSafeInsetBottom());
                }
            }
        }
        try {
            onSafeInsets(left, top, right, bottom);
        } catch (UnsatisfiedLinkError notLoaded) {
            // SDL's activity shows its own message when the library did not load.
        }
    }

    @SuppressWarnings("deprecation")
    private static int stableInsetLeft(WindowInsets insets) { return insets.getStableInsetLeft(); }

    @SuppressWarnings("deprecation")
    private static int stableInsetTop(WindowInsets insets) { return insets.getStableInsetTop(); }

    @SuppressWarnings("deprecation")
    private static int stableInsetRight(WindowInsets insets) { return insets.getStableInsetRight(); }

    @SuppressWarnings("deprecation")
    private static int stableInsetBottom(WindowInsets insets) { return insets.getStableInsetBottom(); }

    private static void sendBack() {
        try {
            onBack();
        } catch (UnsatisfiedLinkError notLoaded) {
            // Nothing to tell: the library did not load.
        }
    }

    /**
     * The back key goes to the game only, never to SDL's own key handling as well: the game
     * decides whether it pauses, closes a dialog or leaves.
     */
    @Override
    public boolean dispatchKeyEvent(KeyEvent event) {
        if (event.getKeyCode() == KeyEvent.KEYCODE_BACK) {
            if (event.getAction() == KeyEvent.ACTION_UP && !event.isCanceled()) sendBack();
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
