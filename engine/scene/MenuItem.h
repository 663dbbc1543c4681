#pragma once

#include <functional>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

// A button inside a Menu. The menu calls selected() when a touch goes down or moves onto it,
// unselected() when the touch leaves or ends, and activate() when the touch ends inside it.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Node* sender)>;

    virtual void selected();
    virtual void unselected();
    virtual void activate();  // calls the callback when enabled
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    bool isSelected() const { return _selected; }
    void setCallback(Callback callback) { _callback = std::move(callback); }
    // The rectangle in the parent's space that takes touches.
    virtual Rect rect() const;

protected:
    MenuItem() = default;
    bool initWithCallback(Callback callback);

    Callback _callback;
    bool _enabled = true;
    bool _selected = false;
};

// A button of up to three pictures: normal, selected (pressed), disabled. A missing selected or
// disabled picture falls back to the normal one.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr,
                                  Callback callback = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Callback callback);
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Callback callback);

    Node* getNormalImage() const { return _normal.get(); }
    Node* getSelectedImage() const { return _selectedImage.get(); }
    Node* getDisabledImage() const { return _disabled.get(); }
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemSprite() = default;
    void updateImagesVisibility();

    RefPtr<Node> _normal;
    RefPtr<Node> _selectedImage;
    RefPtr<Node> _disabled;
};

}  // namespace engine
