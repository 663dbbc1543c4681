#pragma once

#include <memory>
#include <string>

#include "game/app/HostTransport.h"

// The game's one-way door to the host activity (leaderboard, achievements, store and social
// pages). Stateless apart from the transport; with no transport set, every call does nothing.
class JNIConnector {
public:
    static JNIConnector* getInstance();

    void pushScore(int score);
    void pushAchivement(const std::string& id);
    void showLeaderboard();
    void showAchievement();
    void rateUs();
    void likeUs();

    // The host confirmed that the service accepted this achievement.
    void onPushAchievementListener(const std::string& id);

    void setTransport(std::unique_ptr<HostTransport> transport);
    HostTransport* getTransport() const { return transport.get(); }

private:
    JNIConnector() = default;
    std::unique_ptr<HostTransport> transport;
};
