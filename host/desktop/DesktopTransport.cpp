/*
 * Answers the game's host calls on the desktop by method name, with one function for each argument
 * shape. List requests push a dialog scene over the running one, scores go to LocalLeaderboard,
 * and achievements are confirmed through JNIConnector before the call returns. An unknown name
 * gives false; true means only that the name was recognised, not that a page opened or a score was
 * stored.
 */
#include "host/desktop/DesktopTransport.h"

#include <cstdlib>

#include "engine/core/Stage.h"
#include "engine/scene/Scene.h"
#include "game/app/JNIConnector.h"
#include "host/desktop/AchievementListScene.h"
#include "host/desktop/LeaderboardScene.h"
#include "host/desktop/LocalLeaderboard.h"
#include "host/desktop/UrlOpener.h"

bool DesktopTransport::callVoid(const std::string& method) {
    engine::Stage* stage = engine::Stage::getInstance();
    if (method == "showLeaderboard") {
        // A null dialog is not pushed, but the call still counts as answered.
        if (engine::Scene* dialog = LeaderboardScene::createScene(stage->getRunningScene())) stage->pushScene(dialog);
    } else if (method == "showAchievement") {
        if (engine::Scene* dialog = AchievementListScene::createScene(stage->getRunningScene())) stage->pushScene(dialog);
    } else if (method == "rateUs") {
        openConfiguredPage(RATE_URL_VARIABLE);
    } else if (method == "likeUsFB") {
        openConfiguredPage(LIKE_URL_VARIABLE);
    } else {
        return false;
    }
    return true;
}

bool DesktopTransport::callInt(const std::string& method, int value) {
    if (method != "pushScore") return false;
    LocalLeaderboard::submit(value, LocalLeaderboard::today());
    return true;
}

bool DesktopTransport::callString(const std::string& method, const std::string& value) {
    if (method != "pushAchivement") return false;
    // Nothing stands between the game and the local list: accepted at once.
    JNIConnector::getInstance()->onPushAchievementListener(value);
    return true;
}

void DesktopTransport::openConfiguredPage(const char* variable) {
    const char* url = std::getenv(variable);
    // The pointer test covers an unset variable, the second test an empty one; open then refuses
    // whatever isWebAddress rejects.
    if (url && *url) UrlOpener::open(url);
}

std::vector<std::string> DesktopTransport::describeAddressProblems() {
    std::vector<std::string> problems;
    for (const char* variable : {RATE_URL_VARIABLE, LIKE_URL_VARIABLE}) {
        const char* url = std::getenv(variable);
        // Uses the same test as open, so what is reported here is exactly what the button would
        // refuse.
        if (url && *url && !UrlOpener::isWebAddress(url))
            problems.push_back(std::string(variable) + " is not an http or https address ('" + url +
                               "'); its button does nothing");
    }
    return problems;
}
