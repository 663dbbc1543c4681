/*
 * Turns the touches a listener hands over into selected(), unselected() and activate() calls on
 * child items, and lays those items out in a row or column. A claimed touch sets _tracking and
 * _selectedItem; moves shift the selection to the item under the finger, and the end, a cancel or
 * onExit clears both. _selectedItem is a plain pointer that keeps nothing alive, so it is looked
 * up in the child list before a call goes through it.
 */
#include "engine/scene/Menu.h"

#include <algorithm>

#include "engine/core/Create.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"

namespace engine {

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    return createWithArray(std::vector<MenuItem*>(items));
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    return created(new Menu(), [&](Menu* menu) { return menu->initWithArray(items); });
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    _listener = TouchListener::create();
    _listener->onTouchBegan = [this](Touch* touch) { return onTouchBegan(touch); };
    _listener->onTouchMoved = [this](Touch* touch) { onTouchMoved(touch); };
    _listener->onTouchEnded = [this](Touch* touch) { onTouchEnded(touch); };
    _listener->onTouchCancelled = [this](Touch* touch) { onTouchCancelled(touch); };
    for (MenuItem* item : items)
        if (item) addChild(item);
    return true;
}

Menu::~Menu() {
    // The listener's callbacks point at this menu; make sure nobody calls them any more.
    if (_listener) TouchDispatcher::getInstance()->removeListener(_listener.get());
}

void Menu::addChild(Node* child, int localZOrder, int tag) { Layer::addChild(child, localZOrder, tag); }

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    // Starts one padding short because the loop adds one per item, gaps being one fewer. Two items
    // 100 wide with padding 20 give 220, so x starts at -110 and the centres land at -60 and 60.
    float width = -padding;
    for (const auto& child : getChildren()) width += child->getContentSize().width * child->getScaleX() + padding;
    float x = -width / 2;
    for (const auto& child : getChildren()) {
        const float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    float height = -padding;
    for (const auto& child : getChildren()) height += child->getContentSize().height * child->getScaleY() + padding;
    // The first item goes on top.
    float y = height / 2;
    for (const auto& child : getChildren()) {
        const float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

void Menu::onEnter() {
    Layer::onEnter();
    // Registered once; leaving the stage only pauses it, cleanup drops it.
    if (_listener && !_listener->getNode())
        TouchDispatcher::getInstance()->addListenerWithSceneGraphPriority(_listener.get(), this);
}

void Menu::onExit() {
    // A touch in progress ends here: the menu will not hear its release.
    if (_tracking) {
        // Cleared before unselected() runs, so code called from there finds no touch in progress.
        _tracking = false;
        MenuItem* item = _selectedItem;
        _selectedItem = nullptr;
        if (item && std::any_of(getChildren().begin(), getChildren().end(),
                                [item](const RefPtr<Node>& c) { return c.get() == item; }))
            item->unselected();
    }
    Layer::onExit();
}

MenuItem* Menu::itemForTouch(const Vec2& worldPoint) const {
    // Item rectangles are in their parent's space, which is this menu's own.
    const Vec2 local = convertToNodeSpace(worldPoint);
    // Front-most first, as drawn.
    const_cast<Menu*>(this)->sortAllChildren();
    const auto& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        // Children that are not menu items are passed over, so they never block an item behind
        // them.
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (item && item->isVisible() && item->isEnabled() && item->rect().containsPoint(local))
            return item;
    }
    return nullptr;
}

namespace {
// The selected item may have been removed from the menu (and destroyed) since it was pressed.
bool isChild(const std::vector<RefPtr<Node>>& children, const MenuItem* item) {
    // Compares addresses without dereferencing `item`, which may already be destroyed.
    return item && std::any_of(children.begin(), children.end(),
                               [item](const RefPtr<Node>& c) { return c.get() == item; });
}
}  // namespace

bool Menu::onTouchBegan(Touch* touch) {
    // A second finger is refused while the first is tracked.
    if (_tracking || !_enabled || !_visible) return false;
    for (const Node* up = _parent; up; up = up->getParent())
        if (!up->isVisible()) return false;
    MenuItem* item = itemForTouch(touch->getLocation());
    if (!item) return false;
    _selectedItem = item;
    _tracking = true;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (!_tracking) return;
    // Must come before the unselected() call below, which would otherwise go through a stale
    // pointer.
    if (!isChild(getChildren(), _selectedItem)) _selectedItem = nullptr;
    MenuItem* item = itemForTouch(touch->getLocation());
    if (item == _selectedItem) return;
    if (_selectedItem) _selectedItem->unselected();
    // May become null when the finger slides off; tracking goes on, so sliding back onto an item
    // selects it again.
    _selectedItem = item;
    if (item) item->selected();
}

void Menu::onTouchEnded(Touch* touch) {
    if (!_tracking) return;
    // Reset before the callback: if that takes the menu off the stage, onExit finds nothing to
    // undo.
    _tracking = false;
    MenuItem* item = isChild(getChildren(), _selectedItem) ? _selectedItem : nullptr;
    _selectedItem = nullptr;
    if (!item) return;
    // The callback may pop the scene holding this menu.
    RefPtr<Menu> keepMenu(this);
    RefPtr<MenuItem> keepItem(item);
    item->unselected();
    // Tested again because unselected() may have disabled, hidden or moved the item, and the
    // finger may have lifted elsewhere than its last move.
    if (_enabled && itemForTouch(touch->getLocation()) == item) item->activate();
}

void Menu::onTouchCancelled(Touch*) {
    if (!_tracking) return;
    _tracking = false;
    MenuItem* item = isChild(getChildren(), _selectedItem) ? _selectedItem : nullptr;
    _selectedItem = nullptr;
    // Restores the item's look without activating it.
    if (item) item->unselected();
}

}  // namespace engine
