/*
 * Swaps the engine's store for one in memory and back again. The first begin() remembers the
 * folder and values of the store in use; another begin() before end() only replaces the values in
 * memory, so what was remembered is still the player's. Both directions finish by making the game
 * data read the store now open.
 */
#include "game/autoplay/ScratchStore.h"

#include <filesystem>

#include "game/missions/Achievement.h"
#include "game/missions/MyAchievement.h"
#include "game/play/GameData.h"

using engine::Store;

void ScratchStore::begin() { begin(Store::getInstance()->getValues()); }

void ScratchStore::begin(const Values& values) {
    Store* store = Store::getInstance();
    if (!active) {
        const std::string file = store->getFilePath();
        directory = file.empty() ? std::string() : std::filesystem::path(file).parent_path().string();
        saved = store->getValues();
        // True only when there were changes and writing them failed; end() then puts them back
        // from `saved`.
        unsaved = store->isDirty() && !store->flush();
        active = true;
    }
    const Values copy = values;  // `values` may be the store's own map
    store->open("");
    for (const auto& [key, value] : copy) {
        if (value.isBool) {
            store->setBoolForKey(key, value.number != 0);
        } else {
            store->setIntegerForKey(key, value.number);
        }
    }
    rereadGameData();
}

void ScratchStore::end() {
    if (!active) return;
    active = false;
    Store* store = Store::getInstance();
    store->open(directory);
    // What the file could not take comes back from memory (and is written again).
    if (directory.empty() || unsaved) {
        for (const auto& [key, value] : saved) {
            if (value.isBool) {
                store->setBoolForKey(key, value.number != 0);
            } else {
                store->setIntegerForKey(key, value.number);
            }
        }
    }
    saved.clear();
    rereadGameData();
}

void ScratchStore::rereadGameData() {
    GameData* data = GameData::getInstance();
    data->resetData();
    MyAchievement* ladder = data->getMyAchievement();
    const int last = ladder->getLastCompleted();
    // As a process starting with this store would show them.
    for (const auto& [id, record] : ladder->getAchievement()) record->setUnlocked(id <= last);
    ladder->reset();
}
