/*
 * Looks ahead over the coming frames and answers whether the panda should leap now. wantsTap turns
 * the time scale into a frame step and a horizon, then observe moves each live object forward and
 * stores the part of its path that crosses the panda's band. plan then compares staying with
 * leaping at a frame, letting climbOutcome and leapOutcome score the contacts and recursing into
 * later frames. The search state is the frame, the stalk, the protection bits and a mask of
 * objects already used up; findMemo keeps scores by that state for one decision. observe must run
 * before plan, and step and frames must be set before both.
 */
#include "game/autoplay/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/RefPtr.h"
#include "engine/core/Stage.h"
#include "game/panda/PandaSprite.h"
#include "game/play/GameScene.h"
#include "game/spawn/EnemySprite.h"
#include "game/spawn/FoxSprite.h"
#include "game/spawn/ItemSprite.h"
#include "game/spawn/PoolBulletEnemy.h"
#include "game/spawn/PoolEnemy.h"
#include "game/spawn/PoolItem.h"
#include "game/spawn/WatermelonSprite.h"

using namespace engine;

namespace {

// The panda's boxes reach from y = 118.5 (the low end of a leap) to 281.5 (its top); objects
// outside this band cannot touch it.
constexpr float kBandLow = 105;
// Both limits leave more room than kDangerMargin: 281.5 + 5 is 286.5, still under 295. Raising
// that margin past the slack would let addTrack drop objects that the outcome tests would have
// counted.
constexpr float kBandHigh = 295;
// What the eye cannot judge to the unit: deadly boxes are taken a little larger, and a kill is
// only counted on a clear overlap.
constexpr float kDangerMargin = 5;
// A killable object that overlaps a leap by less than this is neither killed nor harmful in the
// plan.
constexpr float kKillMargin = 4;
constexpr float kPackMargin = 2;

// Plan scores. A death ends a plan (a later one is less bad); a hit that a shield or the extra
// life absorbs costs more than any kill gains.
constexpr int kDeath = -100000000;
// At most 400 frames are planned, so this adds less than 400000 to kDeath. Even 64 absorbed hits
// cost 25.6 million, so a plan that survives still beats one that dies.
constexpr int kDeathLater = 1000;  // per frame of life before it
constexpr int kProtectionCost = 400000;
constexpr int kPackFirst = 60000;
constexpr int kPackMore = 20000;
constexpr int kKillBird = 3000;
constexpr int kKillFox = 3000;
constexpr int kKillMelon = 2000;
// Makes a leap that gains nothing lose to waiting, yet a single melon at 2000 outweighs forty
// leaps.
constexpr int kLeapCost = 50;

// Protection bits, combined by OR. findMemo packs them into its key from bit 17 up.
constexpr int kShield = 1;
constexpr int kExtraLife = 2;

// Must stay a power of two: findMemo wraps its index with kMemoSize - 1 as a mask.
constexpr size_t kMemoSize = 1 << 13;
// One bit of the 64-bit `gone` mask per track, so this cannot grow without widening the mask.
constexpr int kMaxTracks = 64;

// A negative amount shrinks the box: a 20 x 10 box at (100, 200) grown by -4 becomes 12 x 2 at
// (104, 204).
Rect grown(const Rect& r, float by) {
    return Rect(r.origin.x - by, r.origin.y - by, r.size.width + 2 * by, r.size.height + 2 * by);
}

bool inBandY(const Rect& r) { return r.getMaxY() >= kBandLow && r.getMinY() <= kBandHigh; }

int killReward(int kind) {
    switch (kind) {
        case EnemySprite::KIND_BIRD: return kKillBird;
        case EnemySprite::KIND_FOX: return kKillFox;
        default: return kKillMelon;
    }
}

}  // namespace

// The table is sized once and not resized afterwards, which keeps the pointers from findMemo valid
// through the recursion.
AutoPlayer::AutoPlayer() : memo(kMemoSize) {}

Rect AutoPlayer::climbBox(bool left) {
    const float x = left ? PandaSprite::LEFT_X : PandaSprite::RIGHT_X;
    return PandaSprite::collisionBoxAt(PandaSprite::STATE_CLIMB, Vec2(x, PandaSprite::CLIMB_Y));
}

// Evaluates the quadratic curve at t = elapsed / 0.6. Halfway, at 0.3 s, the weights are 1/4, 1/2
// and 1/4, giving (240, 200): the control height of 250 pulls the arc up but is not reached.
Rect AutoPlayer::leapBox(bool fromLeft, float elapsed) {
    const float t = std::clamp(elapsed / LEAP_DURATION, 0.0f, 1.0f);
    const float u = 1 - t;
    const float x0 = fromLeft ? PandaSprite::LEFT_X : PandaSprite::RIGHT_X;
    const float x2 = fromLeft ? PandaSprite::RIGHT_X : PandaSprite::LEFT_X;
    const float x = x0 * u * u + PandaSprite::MIDDLE_X * 2 * u * t + x2 * t * t;
    const float y = PandaSprite::CLIMB_Y * (u * u + t * t) + LEAP_CONTROL_Y * 2 * u * t;
    return PandaSprite::collisionBoxAt(fromLeft ? PandaSprite::STATE_LEAP_RIGHTWARD : PandaSprite::STATE_LEAP_LEFTWARD,
                                       Vec2(x, y));
}

bool AutoPlayer::wantsTap() { return wantsTap(GameScene::getCurrent()); }

bool AutoPlayer::wantsTap(GameScene* scene) {
    // Cleared first so that an early return reports no search; lastBestValue keeps its earlier
    // value in that case.
    lastPlanFrames = 0;
    if (!scene || !scene->isRunning()) return false;
    PandaSprite* panda = scene->getPanda();
    if (!panda || panda->getState() != PandaSprite::STATE_CLIMB) return false;

    const float scale = Stage::getInstance()->getScheduler()->getTimeScale();
    // The floor of 0.05 keeps the step above zero when time is nearly stopped, since the step is a
    // divisor below.
    step = static_cast<float>(Stage::getInstance()->getAnimationInterval()) * std::max(scale, 0.05f);
    // At 60 frames a second and normal speed this is about 96 frames, at double speed about 48.
    // The upper limit bounds the work and the recursion depth of plan in slow motion.
    frames = std::clamp(static_cast<int>(HORIZON / step), 8, 400);
    // Frames with the leap box: elapsed (k + 1) * step still short of the leap's end.
    leapFrames = std::max(1, static_cast<int>(std::ceil((LEAP_DURATION - 1e-4f) / step)) - 1);
    quietFrames = 0;
    if (panda->isRecovering()) {
        // With the recovery timer at 0.2 and a 1/60 s step, about 18 frames remain. Both outcome
        // methods ignore contacts before that frame, shield packs included.
        quietFrames = std::max(0, static_cast<int>((0.5f - panda->getRecoveryTimer()) / step));
    }

    observe();
    if (tracks.empty()) return false;

    ++stamp;
    // A new stamp makes the whole table stale without touching it. When the counter wraps to 0,
    // old stamps could match again, so they are wiped and counting restarts at 1.
    if (stamp == 0) {
        for (MemoEntry& entry : memo) entry.stamp = 0;
        stamp = 1;
    }
    lastPlanFrames = frames;
    const bool left = panda->isOnLeftStalk();
    // Several extra lives count as one here, so a plan expects to survive at most one hit on them.
    const int protection = (panda->isShieldOn() ? kShield : 0) | (panda->getExtraLives() > 0 ? kExtraLife : 0);

    bool leapBest = false;
    lastBestValue = plan(0, left, protection, 0, &leapBest);
    return leapBest;
}

void AutoPlayer::observe() {
    tracks.clear();
    boxStore.clear();
    // The outer vector only grows, so inner lists keep their capacity between decisions. Lists
    // past `frames` may hold old indices, but both outcome methods stop before reading them.
    if (static_cast<int>(inBand.size()) < frames) inBand.resize(frames);
    for (int f = 0; f < frames; ++f) inBand[f].clear();
    const float W = Stage::getInstance()->getVisibleSize().width;

    if (PoolEnemy* enemies = PoolEnemy::getInstance()) {
        for (const auto& enemy : enemies->getListOnLive()) {
            const int kind = enemy->getType();
            const bool killable = kind == EnemySprite::KIND_BIRD || kind == EnemySprite::KIND_FOX;
            Vec2 p = enemy->getPosition();
            Vec2 v = enemy->getVelocity();
            const Vec2 a = enemy->getAcceleration();
            const Rect box = enemy->getCollisionRect();
            // The collision box need not start at the position, so its offset is measured once and
            // carried along the path.
            const Vec2 offset = box.origin - p;
            const auto* fox = dynamic_cast<const FoxSprite*>(enemy.get());
            const float width = enemy->getContentSize().width;
            path.clear();
            for (int f = 0; f < frames; ++f) {
                // The box is stored before the motion step, so frame 0 is where the object stands
                // now.
                path.emplace_back(p.x + offset.x, p.y + offset.y, box.size.width, box.size.height);
                if (fox) {
                    // A fox turns at the edges of its line and runs back.
                    const float right = W - FoxSprite::TURN_MARGIN - width;
                    if (p.x > right) {
                        // The position is pulled back to the edge and the speed forced inward with
                        // fabs rather than negated, so a fox already running back is not turned
                        // outward again.
                        p.x = right;
                        v.x = -std::fabs(v.x);
                    } else if (p.x < FoxSprite::TURN_MARGIN) {
                        p.x = FoxSprite::TURN_MARGIN;
                        v.x = std::fabs(v.x);
                    }
                }
                // Velocity advances before position, so an acceleration already shows in the next
                // frame's box. Items below use the same order.
                v += a * step;
                p += v * step;
            }
            addTrack(killable ? Role::Killable : Role::Deadly, killable ? killReward(kind) : 0, path);
        }
    }
    if (PoolBulletEnemy* melons = PoolBulletEnemy::getInstance()) {
        for (const auto& melon : melons->getListOnLive()) {
            const Rect box = melon->getBoundingBox();
            const Vec2 p0 = melon->getPosition();
            path.clear();
            for (int f = 0; f < frames; ++f) {
                Vec2 p = p0;
                if (melon->getSpeed() > 0) {
                    // Computed from the start of the flight instead of step by step, so rounding
                    // does not build up. A melon whose speed is not positive keeps its present
                    // position for the whole horizon.
                    const float t = melon->getFlightTime() + f * step;
                    p = Vec2(melon->getStartX() + melon->getVelocityX() * t,
                             melon->getStartY() + melon->getVelocityY() * t - WatermelonSprite::HALF_GRAVITY * t * t);
                }
                const Rect r(box.origin.x + p.x - p0.x, box.origin.y + p.y - p0.y, box.size.width, box.size.height);
                // The path may end up shorter than the horizon, or empty, in which case addTrack
                // drops it.
                if (r.getMaxX() < 0 || r.getMinX() > W) break;  // off the side: gone
                path.push_back(r);
            }
            addTrack(Role::Killable, kKillMelon, path);
        }
    }
    if (PoolItem* items = PoolItem::getInstance()) {
        for (const auto& item : items->getListOnLive()) {
            const Rect box = item->getBoundingBox();
            Vec2 v = item->getVelocity();
            const Vec2 a = item->getAcceleration();
            Vec2 shift;
            path.clear();
            for (int f = 0; f < frames; ++f) {
                path.emplace_back(box.origin.x + shift.x, box.origin.y + shift.y, box.size.width, box.size.height);
                v += a * step;
                shift += v * step;
            }
            addTrack(Role::Pack, 0, path);
        }
    }
}

// Stores one contiguous run from the first to the last frame in the band. A path in the band from
// frame 20 to 50 gives first 20 and count 31; frames between that leave the band are kept too.
// Once 64 tracks exist, further objects are ignored, and items suffer first because observe adds
// them last.
void AutoPlayer::addTrack(Role role, int reward, const std::vector<Rect>& boxes) {
    if (static_cast<int>(tracks.size()) >= kMaxTracks) return;
    int first = -1, last = -1;
    for (int f = 0; f < static_cast<int>(boxes.size()); ++f) {
        if (!inBandY(boxes[f])) continue;
        if (first < 0) first = f;
        last = f;
    }
    if (first < 0) return;
    Track track;
    track.role = role;
    track.reward = reward;
    track.first = first;
    track.count = last - first + 1;
    track.boxes = static_cast<uint32_t>(boxStore.size());
    boxStore.insert(boxStore.end(), boxes.begin() + first, boxes.begin() + last + 1);
    const int index = static_cast<int>(tracks.size());
    tracks.push_back(track);
    for (int f = first; f <= last; ++f) inBand[f].push_back(index);
}

// Translates a planning frame into the track's slice of boxStore. The pointer holds until the next
// observe refills that vector.
const Rect* AutoPlayer::boxAt(const Track& track, int frame) const {
    const int i = frame - track.first;
    if (i < 0 || i >= track.count) return nullptr;
    return &boxStore[track.boxes + i];
}

// Scores one frame on a stalk. `protection` and `gone` are updated in place to the state after the
// frame, so plan passes copies to keep its two branches apart.
int AutoPlayer::climbOutcome(int frame, bool left, int& protection, uint64_t& gone, bool& dead) {
    dead = false;
    if (frame >= frames || frame < quietFrames) return 0;
    const Rect panda = climbBox(left);
    int gain = 0;
    // Indices rise in the order observe added them, enemies and melons before items, so a shield
    // picked up in this frame does not absorb a hit from the same frame.
    for (int index : inBand[frame]) {
        const uint64_t bit = uint64_t(1) << index;
        if (gone & bit) continue;
        const Track& track = tracks[index];
        const Rect* box = boxAt(track, frame);
        if (!box) continue;
        if (track.role == Role::Pack) {
            if (!grown(*box, -kPackMargin).intersectsRect(panda)) continue;
            // Worth 60000 with no protection, 20000 with only the extra life, and 0 when a shield
            // is already on; the pack is used up in each case.
            gain += (protection & kShield) ? 0 : (protection == 0 ? kPackFirst : kPackMore);
            protection |= kShield;
            gone |= bit;
            continue;
        }
        if (!grown(*box, kDangerMargin).intersectsRect(panda)) continue;
        // Climbing, anything that reaches the panda hits it.
        if (protection == 0) {
            dead = true;
            return gain;
        }
        // The shield goes before the extra life: 3 becomes 2, then 0, and the next contact is
        // death.
        protection &= (protection & kShield) ? ~kShield : ~kExtraLife;
        gain -= kProtectionCost;
        // Marks the object as spent, otherwise the same overlap would cost protection again in the
        // next frame.
        gone |= bit;
    }
    return gain;
}

// Scores the airborne frames of one leap. `deathFrame` is counted from the start of the plan, not
// of the leap, and stays -1 if the panda lives.
int AutoPlayer::leapOutcome(int start, bool fromLeft, int& protection, uint64_t& gone, int& deathFrame) {
    deathFrame = -1;
    int gain = 0;
    for (int k = 0; k < leapFrames; ++k) {
        const int frame = start + k;
        if (frame >= frames) break;
        if (frame < quietFrames) continue;
        // The leap has already run for one step in its first frame. At 1/60 s per step, k = 17 is
        // 0.3 s, the middle of the arc.
        const Rect panda = leapBox(fromLeft, (k + 1) * step);
        for (int index : inBand[frame]) {
            const uint64_t bit = uint64_t(1) << index;
            if (gone & bit) continue;
            const Track& track = tracks[index];
            const Rect* box = boxAt(track, frame);
            if (!box) continue;
            switch (track.role) {
                case Role::Pack:
                    if (!grown(*box, -kPackMargin).intersectsRect(panda)) break;
                    gain += (protection & kShield) ? 0 : (protection == 0 ? kPackFirst : kPackMore);
                    protection |= kShield;
                    gone |= bit;
                    break;
                case Role::Killable:
                    if (!grown(*box, -kKillMargin).intersectsRect(panda)) break;
                    gain += track.reward;
                    gone |= bit;
                    break;
                case Role::Deadly:
                    if (!grown(*box, kDangerMargin).intersectsRect(panda)) break;
                    if (protection == 0) {
                        deathFrame = frame;
                        return gain;
                    }
                    protection &= (protection & kShield) ? ~kShield : ~kExtraLife;
                    gain -= kProtectionCost;
                    gone |= bit;
                    break;
            }
        }
    }
    return gain;
}

// Linear probing over at most 16 slots. On a miss the slot is claimed before its value is known,
// and the caller must fill it; that works because plan recurses only to later frames and so cannot
// meet its own unfilled key.
int* AutoPlayer::findMemo(int frame, bool left, int protection, uint64_t gone, bool& found) {
    // Frame in the low 16 bits, stalk in bit 16, protection above it: frame 5 on the left with a
    // shield is 5 + 65536 + 131072 = 196613.
    const uint64_t key = static_cast<uint64_t>(frame) | (static_cast<uint64_t>(left) << 16) |
                         (static_cast<uint64_t>(protection) << 17);
    uint64_t h = (key * 0x9E3779B97F4A7C15ull) ^ (gone * 0xC2B2AE3D27D4EB4Full);
    for (size_t probe = 0; probe < 16; ++probe) {
        MemoEntry& entry = memo[(h + probe) & (kMemoSize - 1)];
        // Entries are not removed during a search, so the first stale slot proves that the key is
        // not further along.
        if (entry.stamp != stamp) {
            entry.stamp = stamp;
            entry.key = key;
            entry.gone = gone;
            found = false;
            return &entry.value;
        }
        if (entry.key == key && entry.gone == gone) {
            found = true;
            return &entry.value;
        }
    }
    found = false;
    return nullptr;  // a crowded table: compute without keeping
}

// The best score from `frame` on, the panda climbing on `left` and free to leap at `frame`;
// `leapBest` (when asked) tells whether that best plan leaps at `frame`.
int AutoPlayer::plan(int frame, bool left, int protection, uint64_t gone, bool* leapBest) {
    if (frame >= frames) return 0;
    bool found = false;
    // The top call skips the table because a stored score does not say which choice produced it.
    int* slot = leapBest ? nullptr : findMemo(frame, left, protection, gone, found);
    if (found) return *slot;

    int stayProtection = protection;
    uint64_t stayGone = gone;
    bool dead = false;
    int stay = climbOutcome(frame, left, stayProtection, stayGone, dead);
    // Dying at frame 30 scores -99970000 and at frame 60 -99940000, so the later death wins when
    // neither can be avoided.
    stay = dead ? kDeath + kDeathLater * frame : stay + plan(frame + 1, left, stayProtection, stayGone, nullptr);

    int leapProtection = protection;
    uint64_t leapGone = gone;
    int deathFrame = -1;
    int leap = leapOutcome(frame, left, leapProtection, leapGone, deathFrame) - kLeapCost;
    // With 35 airborne frames, a leap at frame 0 lands at frame 35. The landing frame is tested on
    // the other stalk, and the next leap can start at frame 36.
    const int landed = frame + leapFrames;
    if (deathFrame >= 0) {
        // Replaces whatever the leap had gained before the fatal contact. A leap that outlasts the
        // horizon keeps the score it has so far.
        leap = kDeath + kDeathLater * deathFrame;
    } else if (landed < frames) {
        const int landing = climbOutcome(landed, !left, leapProtection, leapGone, dead);
        leap = dead ? kDeath + kDeathLater * landed
                    : leap + landing + plan(landed + 1, !left, leapProtection, leapGone, nullptr);
    }
    if (leapBest) *leapBest = leap > stay;  // a tie stays: waiting keeps both stalks open
    const int best = std::max(stay, leap);
    if (slot) *slot = best;
    return best;
}
