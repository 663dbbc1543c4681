/*
 * Passes the game's requests on to the host through the transport. Achievements make a round trip:
 * pushAchivement sends an id, the host's confirmation arrives in onPushAchievementListener, and
 * the marker stored there stops later pushes of that id.
 */
#include "game/app/JNIConnector.h"

#include "engine/core/Store.h"
#include "game/app/SoundManager.h"
#include "game/missions/MyAchievement.h"
#include "game/play/GameData.h"

JNIConnector* JNIConnector::getInstance() {
    static JNIConnector* instance = new JNIConnector();  // lives for the whole process
    return instance;
}

// Takes ownership and destroys the previous transport, so a pointer got earlier from getTransport
// is no longer valid.
void JNIConnector::setTransport(std::unique_ptr<HostTransport> t) { transport = std::move(t); }

void JNIConnector::pushScore(int score) {
    if (transport) transport->callInt("pushScore", score);
}

void JNIConnector::pushAchivement(const std::string& id) {
    // The store's marker says the service already accepted it.
    if (engine::Store::getInstance()->getBoolForKey(id, false)) return;
    if (transport) transport->callString("pushAchivement", id);
}

void JNIConnector::showLeaderboard() {
    // Sent again before the board opens, which makes up for an earlier push that did not get
    // through.
    pushScore(GameData::getInstance()->getHighScore());
    if (transport) transport->callVoid("showLeaderboard");
}

void JNIConnector::showAchievement() {
    for (const auto& [id, record] : GameData::getInstance()->getMyAchievement()->getAchievement()) {
        // Only unlocked achievements with an id qualify, and pushAchivement then drops those
        // already confirmed.
        if (!record->getGoogleId().empty() && record->isUnlocked()) pushAchivement(record->getGoogleId());
    }
    if (transport) transport->callVoid("showAchievement");
}

void JNIConnector::rateUs() {
    if (transport) transport->callVoid("rateUs");
}

void JNIConnector::likeUs() {
    if (transport) transport->callVoid("likeUsFB");
}

void JNIConnector::vibrate(int milliseconds) {
    if (milliseconds <= 0 || !SoundManager::sharedSoundManager()->getSoundEnable()) return;
    if (transport) transport->callInt("vibrate", milliseconds);
}

void JNIConnector::onPushAchievementListener(const std::string& id) {
    engine::Store::getInstance()->setBoolForKey(id, true);
}
