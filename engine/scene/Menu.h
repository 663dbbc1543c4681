#pragma once

#include <initializer_list>
#include <vector>

#include "engine/input/TouchListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"

namespace engine {

// A full-screen layer that routes one touch to its items: the item under the finger is
// selected while pressed and fires when the finger lifts inside it. A touch that starts on no
// enabled visible item is not claimed. A menu that is hidden or disabled takes no touches.
class Menu : public Layer {
public:
    static Menu* create();
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    static Menu* create(std::initializer_list<MenuItem*> items);
    bool initWithArray(const std::vector<MenuItem*>& items);

    void addChild(Node* child, int localZOrder, int tag) override;
    using Layer::addChild;

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    // Lays the items out in a row / column centred on the menu's origin, `padding` apart.
    void alignItemsHorizontallyWithPadding(float padding);
    void alignItemsVerticallyWithPadding(float padding);

    MenuItem* getSelectedItem() const { return _selectedItem; }

    void onEnter() override;
    void onExit() override;

protected:
    Menu() = default;
    ~Menu() override;
    MenuItem* itemForTouch(const Vec2& worldPoint) const;

    bool onTouchBegan(class Touch* touch);
    void onTouchMoved(class Touch* touch);
    void onTouchEnded(class Touch* touch);
    void onTouchCancelled(class Touch* touch);

    RefPtr<TouchListener> _listener;
    MenuItem* _selectedItem = nullptr;
    bool _enabled = true;
    bool _tracking = false;
};

}  // namespace engine
