package android.app;

import android.content.Context;
import android.content.Intent;
import android.os.Bundle;
import android.view.KeyEvent;

public class Activity extends Context {
    protected void onCreate(Bundle savedInstanceState) {}
    protected void onDestroy() {}
    public boolean dispatchKeyEvent(KeyEvent event) { return false; }
    public final void runOnUiThread(Runnable action) { action.run(); }
    public void startActivity(Intent intent) {}
}
