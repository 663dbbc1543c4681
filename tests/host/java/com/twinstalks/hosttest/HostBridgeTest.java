package com.twinstalks.hosttest;

import com.twinstalks.game.TwinStalksActivity;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.List;
import java.util.stream.Stream;

/**
 * The host bridge inside a real JVM: loads the test build of the game's native library (the
 * shipped library's objects plus GameDriver's helpers), drives the game through it and checks
 * what reaches the host class. Run it with -Xcheck:jni. Arguments: the library, the asset
 * folder. Ends with "N passed, N failed, N skipped" and a non-zero status on any failure.
 */
public final class HostBridgeTest {
    private interface Case {
        void run() throws Exception;
    }

    private static final class Skip extends RuntimeException {
        private static final long serialVersionUID = 1L;

        Skip(String why) { super(why); }
    }

    private static String assetDir;
    private static int passed;
    private static int failed;
    private static int skipped;

    public static void main(String[] args) throws Exception {
        if (args.length != 2) {
            System.err.println("usage: HostBridgeTest LIBRARY ASSET_DIR");
            System.exit(2);
        }
        System.load(new File(args[0]).getAbsolutePath());
        assetDir = args[1];

        run("each call reaches the host with its argument", HostBridgeTest::eachCallReachesTheHost);
        run("a host without rateUs, likeUsFB and vibrate leaves the game running", HostBridgeTest::missingMethods);
        run("the sound switch off keeps the phone still", HostBridgeTest::soundOffNoVibration);
        run("a host class that is not there leaves the game running", HostBridgeTest::missingClass);
        run("a call from a thread the VM does not know reaches the host", HostBridgeTest::callFromNewThread);
        run("showAchievement pushes only unconfirmed unlocked missions, then opens the list",
            HostBridgeTest::showAchievementSkipsConfirmed);
        run("showLeaderboard submits the best score first", HostBridgeTest::showLeaderboardPushesBest);
        run("a confirmation from another thread is stored at the next frame", HostBridgeTest::confirmationFromThread);
        run("a non-ASCII identifier round-trips", HostBridgeTest::nonAsciiIdentifier);
        run("back during a run opens the pause dialog", HostBridgeTest::backDuringRun);
        run("back over the pause dialog closes it", HostBridgeTest::backOverPause);
        run("back on the title screen ends the game", HostBridgeTest::backOnTitle);
        run("the safe area's insets from the UI thread reach the window's loop", HostBridgeTest::safeInsets);

        System.out.println(passed + " passed, " + failed + " failed, " + skipped + " skipped");
        System.exit(failed == 0 ? 0 : 1);
    }

    private static void run(String name, Case body) throws IOException {
        final Path store = Files.createTempDirectory("twinstalks-host-test");
        try {
            HostLog.clear();
            GameDriver.setUp(assetDir, store.toString());
            body.run();
            System.out.println("PASS " + name);
            ++passed;
        } catch (Skip skip) {
            System.out.println("SKIP " + name + ": " + skip.getMessage());
            ++skipped;
        } catch (Throwable failure) {
            System.out.println("FAIL " + name + ": " + failure);
            ++failed;
        } finally {
            GameDriver.tearDown();
            removeAll(store);
        }
    }

    // ---- the calls ----

    private static void eachCallReachesTheHost() {
        GameDriver.connector("pushScore", "1234");
        GameDriver.connector("pushAchivement", "twinstalks.test.one");
        GameDriver.connector("showAchievement", null);
        GameDriver.connector("rateUs", null);
        GameDriver.connector("likeUs", null);
        GameDriver.connector("vibrate", "30");
        expectCalls("pushScore 1234", "pushAchivement twinstalks.test.one", "showAchievement", "rateUs", "likeUsFB",
                    "vibrate 30");
    }

    private static void missingMethods() {
        GameDriver.useHostClass("com/twinstalks/hosttest/PartialHost");
        GameDriver.connector("rateUs", null);
        GameDriver.connector("likeUs", null);
        GameDriver.connector("vibrate", "30");  // a host without a vibrator
        // The game goes on: the next call still reaches the host, and no exception surfaced.
        GameDriver.connector("pushScore", "7");
        expectCalls("pushScore 7");
        requireAssets();
        GameDriver.startRun();
        GameDriver.connector("rateUs", null);
        GameDriver.stepFrames(10);
        expectStack("GameScene");
    }

    private static void soundOffNoVibration() {
        GameDriver.setSound(false);
        GameDriver.connector("vibrate", "120");
        expectCalls();
        GameDriver.setSound(true);
        GameDriver.connector("vibrate", "120");
        expectCalls("vibrate 120");
    }

    private static void missingClass() {
        GameDriver.useHostClass("com/twinstalks/hosttest/NoSuchHost");
        GameDriver.connector("showLeaderboard", null);
        GameDriver.connector("pushAchivement", "twinstalks.test.one");
        GameDriver.useHostClass(null);
        GameDriver.connector("showAchievement", null);
        expectCalls("showAchievement");
    }

    private static void callFromNewThread() {
        GameDriver.connectorOnNewThread("pushAchivement", "twinstalks.test.thread");
        GameDriver.connectorOnNewThread("likeUs", null);
        expectCalls("pushAchivement twinstalks.test.thread", "likeUsFB");
    }

    private static void showAchievementSkipsConfirmed() {
        final int confirmed = firstHostedMission(0);
        final int open = firstHostedMission(confirmed + 1);
        GameDriver.setUnlocked(confirmed, true);
        GameDriver.setUnlocked(open, true);
        GameDriver.setMarker(GameDriver.hostedId(confirmed), true);
        GameDriver.connector("showAchievement", null);
        expectCalls("pushAchivement " + GameDriver.hostedId(open), "showAchievement");
    }

    private static void showLeaderboardPushesBest() {
        GameDriver.setBestScore(4321);
        GameDriver.connector("showLeaderboard", null);
        expectCalls("pushScore 4321", "showLeaderboard");
    }

    // ---- the entry points ----

    private static void confirmationFromThread() throws InterruptedException {
        final String id = GameDriver.hostedId(firstHostedMission(0));
        onOtherThread(() -> TwinStalksActivity.onPushAchievementListener(id));
        check(!GameDriver.marker(id), "the marker was stored off the frame loop");
        GameDriver.stepFrames(1);
        check(GameDriver.marker(id), "the marker was not stored at the next frame");
    }

    private static void nonAsciiIdentifier() throws InterruptedException {
        // Two-, three- and four-byte UTF-8 (the last outside the Basic Multilingual Plane).
        final String id = "succès-成就-\uD83D\uDC3C";
        GameDriver.connector("pushAchivement", id);
        check(HostLog.arguments().equals(List.of(id)), "the host received " + HostLog.arguments());

        onOtherThread(() -> TwinStalksActivity.onPushAchievementListener(id));
        GameDriver.stepFrames(1);
        final byte[] expected = id.getBytes(StandardCharsets.UTF_8);
        check(Arrays.stream(GameDriver.storeKeys()).anyMatch(key -> Arrays.equals(key, expected)),
              "the store has no key with the identifier's UTF-8 bytes");
        // Confirmed: the game does not push it again.
        HostLog.clear();
        GameDriver.connector("pushAchivement", id);
        expectCalls();
    }

    private static void backDuringRun() throws InterruptedException {
        requireAssets();
        GameDriver.startRun();
        onOtherThread(TwinStalksActivity::onBack);
        expectStack("GameScene");
        GameDriver.stepFrames(12);  // the pause follows 0.1 s after the key
        expectStack("GameScene", "PauseScene");
    }

    private static void backOverPause() throws InterruptedException {
        requireAssets();
        GameDriver.startRun();
        GameDriver.pushPause();
        GameDriver.stepFrames(1);
        expectStack("GameScene", "PauseScene");
        onOtherThread(TwinStalksActivity::onBack);
        GameDriver.stepFrames(1);
        expectStack("GameScene");
        check(!GameDriver.isEnded(), "closing the dialog ended the game");
    }

    private static void backOnTitle() throws InterruptedException {
        requireAssets();
        GameDriver.showTitle();
        expectStack("HomeScene");
        onOtherThread(TwinStalksActivity::onBack);
        GameDriver.stepFrames(1);
        expectStack();
        check(GameDriver.isEnded(), "the frame loop did not end");
    }

    // ---- helpers ----

    private static void safeInsets() throws InterruptedException {
        onOtherThread(() -> TwinStalksActivity.onSafeInsets(0, 90, 0, 60));
        check(Arrays.equals(GameDriver.safeInsets(), new int[] {0, 90, 0, 60}),
                "the insets are " + Arrays.toString(GameDriver.safeInsets()));
        // A negative inset (never meant) counts as none.
        TwinStalksActivity.onSafeInsets(-5, 24, 0, 0);
        check(Arrays.equals(GameDriver.safeInsets(), new int[] {0, 24, 0, 0}),
                "the insets are " + Arrays.toString(GameDriver.safeInsets()));
        TwinStalksActivity.onSafeInsets(0, 0, 0, 0);
    }

    private static int firstHostedMission(int from) {
        for (int id = from; id < 30; ++id) {
            if (!GameDriver.hostedId(id).isEmpty()) return id;
        }
        throw new AssertionError("no mission from " + from + " has a hosted identifier");
    }

    private static void onOtherThread(Runnable work) throws InterruptedException {
        final Throwable[] thrown = new Throwable[1];
        final Thread thread = new Thread(() -> {
            try {
                work.run();
            } catch (Throwable t) {
                thrown[0] = t;
            }
        });
        thread.start();
        thread.join();
        if (thrown[0] != null) throw new AssertionError("the other thread failed: " + thrown[0]);
    }

    private static void requireAssets() {
        if (!new File(assetDir, "chars.plist").isFile()) throw new Skip("no built assets in " + assetDir);
    }

    private static void expectCalls(String... expected) {
        final List<String> calls = HostLog.calls();
        check(calls.equals(Arrays.asList(expected)), "host calls " + calls + ", expected " + Arrays.asList(expected));
    }

    private static void expectStack(String... expected) {
        final List<String> stack = new ArrayList<>(Arrays.asList(GameDriver.sceneStack()));
        check(stack.equals(Arrays.asList(expected)), "scene stack " + stack + ", expected " + Arrays.asList(expected));
    }

    private static void check(boolean condition, String message) {
        if (!condition) throw new AssertionError(message);
    }

    private static void removeAll(Path folder) throws IOException {
        try (Stream<Path> paths = Files.walk(folder)) {
            for (Path path : (Iterable<Path>) paths.sorted(Comparator.reverseOrder())::iterator) Files.deleteIfExists(path);
        }
    }
}
