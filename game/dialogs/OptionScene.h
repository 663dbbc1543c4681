#pragma once

#include <string>

#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "game/dialogs/DialogLayer.h"

// The title screen's options: the sound and music switches, credits, rate, like and close.
class OptionScene : public DialogLayer {
public:
    static constexpr const char* FRAME_ON = "b_on.png";
    static constexpr const char* FRAME_OFF = "b_off.png";

    static engine::Scene* createScene(engine::Node* parent);
    bool init(engine::Node* parent);

    // Starts null. The setter stores the bare pointer and takes no reference, so the node has to
    // stay alive for as long as it is used through this layer.
    virtual engine::Node* getHomeScene() const { return homeScene; }
    virtual void setHomeScene(engine::Node* scene) { homeScene = scene; }

    engine::RenderTexture* getCaptureTexture() const { return captureTexture; }
    engine::MenuItemSprite* getSoundSwitch() const { return soundSwitch; }
    engine::MenuItemSprite* getMusicSwitch() const { return musicSwitch; }
    // Whether a switch shows "b_on.png" (on both of its pictures).
    static bool showsOn(const engine::MenuItemSprite* item);
    // The language whose lettering the dialog was made with (English, or the language shown
    // before, where that language's sheet was not there yet).
    const std::string& getLettering() const { return lettering; }
    // Makes the dialog again over the same screen, lettered as the language is now: after a
    // switch, and when a language's sheet arrives after the dialog was made (the web page
    // fetches each sheet when it is first needed).
    void remake();

protected:
    OptionScene() = default;

private:
    // Static and handed its item, so one routine can serve both switches.
    static void showSwitch(engine::MenuItemSprite* item, bool on);
    void onCredit();
    void onLanguage();
    void onClose();
    void onSound(engine::MenuItemSprite* item);
    void onMusic(engine::MenuItemSprite* item);

    engine::Node* homeScene = nullptr;
    std::string lettering;
    engine::RenderTexture* captureTexture = nullptr;
    engine::MenuItemSprite* soundSwitch = nullptr;
    engine::MenuItemSprite* musicSwitch = nullptr;
};
