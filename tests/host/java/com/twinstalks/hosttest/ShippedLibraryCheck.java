package com.twinstalks.hosttest;

import com.twinstalks.game.TwinStalksActivity;

import java.io.File;

/**
 * The shipped library (not the test build) loads into a JVM, and the activity's three native
 * methods bind to what it exports. They only queue work for a frame that never comes here, or
 * keep the insets for a window that is never opened.
 */
public final class ShippedLibraryCheck {
    private ShippedLibraryCheck() {}

    public static void main(String[] args) {
        int passed = 0;
        int failed = 0;
        try {
            System.load(new File(args[0]).getAbsolutePath());
            ++passed;
            System.out.println("PASS the library loads");
        } catch (Throwable failure) {
            ++failed;
            System.out.println("FAIL the library loads: " + failure);
        }
        try {
            TwinStalksActivity.onBack();
            TwinStalksActivity.onPushAchievementListener("twinstalks.check");
            TwinStalksActivity.onSafeInsets(0, 90, 0, 60);
            ++passed;
            System.out.println("PASS the native methods bind");
        } catch (Throwable failure) {
            ++failed;
            System.out.println("FAIL the native methods bind: " + failure);
        }
        System.out.println(passed + " passed, " + failed + " failed");
        System.exit(failed == 0 ? 0 : 1);
    }
}
