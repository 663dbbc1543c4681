#pragma once

#include "engine/core/Application.h"

// The first game code the engine runs: fixes the view, the frame rate, preloads the sounds,
// loads the four sprite sheets, starts the music and shows the title screen. Afterwards it only
// stops and restarts the frame loop when the application goes to the background and returns.
class AppDelegate : public engine::Application {
public:
    static constexpr float DESIGN_WIDTH = 480;
    static constexpr float DESIGN_HEIGHT = 800;
    // The tallest visible area the screens are drawn for (the full-screen pictures' height).
    static constexpr float TALLEST_DESIGN_HEIGHT = 1067;
    static constexpr double FRAME_INTERVAL = 0.016666666666666666;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Desktop: a window losing focus or minimised pauses a run with the pause dialog, and the
    // frame loop goes on. Otherwise (phones) the loop stops until the app is back.
    static void setPauseOnFocusLoss(bool pause);

    // The sheets, effects and music launching loads, in their order.
    static const char* const SHEETS[5];
    static const char* const EFFECTS[19];
    // Played first by a mission banner mid-run: preloaded too, after the others, so that its
    // decoding never lands in a frame of play.
    static constexpr const char* MISSION_EFFECT = "mission_complete.mp3";
    static constexpr const char* MUSIC = "background.mp3";
    static constexpr const char* FONT = "pandafont.fnt";
    // The separate pictures (not in a sheet) that the title, a run and its dialogs show.
    static const char* const PICTURES[11];
};
