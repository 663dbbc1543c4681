/*
 * Adds a small red line to the given parent when saving fails, at most once for each streak of
 * failures, by comparing the store's streak count with the last one shown, which is kept for the
 * whole process.
 */
#include "game/dialogs/SaveFailedNotice.h"

#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Store.h"
#include "engine/scene/Label.h"
#include "game/app/Language.h"
#include "game/dialogs/DialogLayer.h"

using namespace engine;

namespace {

constexpr float kScale = 0.26f;
uint64_t shownStreaks = 0;  // the runs of failed saves the player has been told about

}  // namespace

Label* SaveFailedNotice::addIfNeeded(Node* parent, float x, float y) {
    const Store* store = Store::getInstance();
    if (!parent || !store->isSaveFailing() || store->getSaveFailureStreaks() == shownStreaks) return nullptr;
    Label* label = Label::createWithBMFont(DialogLayer::FONT, Language::getInstance()->text(TEXT_KEY));
    if (!label) return nullptr;
    // Marked as told only once the label exists, so a label that could not be made is tried again
    // at the next call.
    shownStreaks = store->getSaveFailureStreaks();
    label->setName(NAME);
    label->setColor(Color3B{178, 34, 34});  // the red of the game-over heading
    label->setScale(kScale);
    label->setPosition(x, y);
    parent->addChild(label, 10);
    return label;
}

void SaveFailedNotice::reset() { shownStreaks = Store::getInstance()->getSaveFailureStreaks(); }
