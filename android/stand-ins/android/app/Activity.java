package android.app;

import android.content.Context;
import android.content.Intent;
import android.os.Bundle;
import android.view.KeyEvent;
import android.view.Window;
import android.window.OnBackInvokedDispatcher;

public class Activity extends Context {
    protected void onCreate(Bundle savedInstanceState) {}
    protected void onDestroy() {}
    public boolean dispatchKeyEvent(KeyEvent event) { return false; }
    public final void runOnUiThread(Runnable action) { action.run(); }
    public void startActivity(Intent intent) {}
    public Window getWindow() { return new Window(); }
    public OnBackInvokedDispatcher getOnBackInvokedDispatcher() { return null; }
}
