#pragma once

#include <algorithm>
#include <functional>
#include <memory>

class Achievement;
class MyAchievement;

// The run in progress: speed, run time, distance and kill scores, the kill streak, kills, the
// stored best score and the mission multiplier. Owns the mission ladder. Lives for the whole
// process; the play scene resets it when a run begins.
class GameData {
public:
    static constexpr const char* KEY_HIGH_SCORE = "high_score";
    static constexpr int NORMAL_SPEED = 400;
    // The largest score the game holds and shows (seven digits; about 100 hours of one run at
    // the top multiplier). Scores stop there instead of overflowing; a stored best above it, or
    // below -1 (none), is read as the nearest of the two.
    static constexpr int MAX_SCORE = 9'999'999;

    static GameData* getInstance();
    // The run data if anything has made it yet, or none; never makes it (making it reads the
    // store and builds the mission ladder, which a reader such as the driver's dump must not do).
    static GameData* peekInstance();

    void resetData();
    float getSpeedGame() const { return static_cast<float>(speedGame); }
    float setVelocityWhenFall();
    float getVelocityXNormal() const { return static_cast<float>(speedGame / 2); }
    float getVelocityXMaxAtTime() const;
    float getWatermelonAttackSpeed() const;
    float getTimeElapsed() const { return timeElapsed; }

    bool increaseDistance(float dt);
    bool increaseScore(float points);
    int getScore() const { return std::min(MAX_SCORE, distanceScore + killScore); }  // both <= MAX_SCORE
    int getDistanceScore() const { return distanceScore; }
    int getKillScore() const { return killScore; }
    int getScoreDoubleKill();
    int getScoreTripleKill();
    int getBonusHs() const { return bonusHs; }
    // Points raised by the mission multiplier: 10 % of the base per completed mission, in whole
    // points. Every score of the run goes through it.
    int withMultiplier(int basePoints) const { return basePoints + (basePoints * bonusHs) / 10; }

    int increaseEnemyKill(int kind);
    void resetKillEnemy();
    int getCountEnemyKill() const { return countEnemyKill; }
    int getIdEnemyKillCurrent() const { return idEnemyKillCurrent; }
    void increaseTotalEnemyKill(int kind);  // a PlayerStats kill kind
    int getTotalEnemyKill() const { return totalEnemyKill; }

    int getHighScore() const;
    float getStoredHighScore() const { return highScore; }
    // Stores a new best at once (written to disk, sent to the leaderboard), once per run: the
    // game over calls it, so a window closed or a process killed afterwards keeps the best.
    void storeBestScore();
    // The player leaves the run (home, retry, the window closing): the best is stored if it was
    // not yet, and the multiplier of the next run is refreshed.
    void saveHighScore();
    void completeAchievement(Achievement* achievement);
    MyAchievement* getMyAchievement() const { return myAchievement.get(); }

    virtual std::function<void(int)> getOnChangeDistance() const { return onChangeDistance; }
    virtual void setOnChangeDistance(const std::function<void(int)>& f) { onChangeDistance = f; }
    virtual std::function<void()> getOnGetHighscore() const { return onGetHighscore; }
    virtual void setOnGetHighscore(const std::function<void()>& f) { onGetHighscore = f; }

private:
    GameData();
    bool reportTotal();

    int speedGame = NORMAL_SPEED;
    int idEnemyKillCurrent = -1;
    int countEnemyKill = 0;
    int distanceScore = 0;
    int killScore = 0;
    float timeElapsed = 0;
    std::unique_ptr<MyAchievement> myAchievement;
    float highScore = -1;
    bool bestStored = false;  // this run's best has been stored
    int totalEnemyKill = 0;
    int bonusHs = 0;
    std::function<void(int)> onChangeDistance;
    std::function<void()> onGetHighscore;
};
