package org.libsdl.app;

import android.app.Activity;
import android.os.Bundle;
import android.view.KeyEvent;

public class SDLActivity extends Activity {
    protected String[] getLibraries() { return new String[0]; }
    @Override protected void onCreate(Bundle savedInstanceState) {}
    @Override protected void onDestroy() {}
    @Override public boolean dispatchKeyEvent(KeyEvent event) { return false; }
}
