#pragma once

#include <memory>
#include <string>

#include "game/app/HostTransport.h"

// The game's one-way door to the host activity (leaderboard, achievements, store and social
// pages, the vibrator). Stateless apart from the transport, which is the only thing that differs between the
// Android library (host/jni) and the desktop program (host/desktop); with no transport set,
// every call does nothing.
class JNIConnector {
public:
    static JNIConnector* getInstance();

    void pushScore(int score);
    void pushAchivement(const std::string& id);
    void showLeaderboard();
    void showAchievement();
    void rateUs();
    void likeUs();
    // A short buzz of the phone (a hit, a fall), when the player's sound switch is on: the
    // switch that silences the game keeps the phone still too. Hosts without a vibrator, and
    // the desktop, do nothing.
    void vibrate(int milliseconds);

    // The host confirmed that the service accepted this achievement: stores its marker. Runs on
    // the frame loop's thread (the JNI entry point queues it there; the desktop host calls it
    // from its own pushAchivement).
    void onPushAchievementListener(const std::string& id);

    void setTransport(std::unique_ptr<HostTransport> transport);
    HostTransport* getTransport() const { return transport.get(); }

private:
    JNIConnector() = default;
    std::unique_ptr<HostTransport> transport;
};
