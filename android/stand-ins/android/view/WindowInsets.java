package android.view;

import android.graphics.Insets;

public class WindowInsets {
    public static final class Type {
        public static int systemBars() { return 0; }
        public static int displayCutout() { return 0; }
    }
    public Insets getInsetsIgnoringVisibility(int typeMask) { return new Insets(); }
    public DisplayCutout getDisplayCutout() { return null; }
    public int getStableInsetLeft() { return 0; }
    public int getStableInsetTop() { return 0; }
    public int getStableInsetRight() { return 0; }
    public int getStableInsetBottom() { return 0; }
}
