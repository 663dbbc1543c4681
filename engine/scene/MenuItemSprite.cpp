/*
 * Shows a menu button as one of up to three child nodes, chosen from the enabled and selected
 * flags it inherits. The image setters and the state changes store their new value first and then
 * call updateImagesVisibility, the one place that decides what is shown. The normal picture also
 * gives the button its content size, and with it the rectangle that takes touches.
 */
#include "engine/scene/MenuItemSprite.h"

#include "engine/core/Create.h"

namespace engine {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                       Callback callback) {
    return created(new MenuItemSprite(), [&](MenuItemSprite* item) { return item->initWithNormalSprite(normal, selected, disabled, std::move(callback)); });
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Callback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled,
                                          Callback callback) {
    if (!initWithCallback(std::move(callback))) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    // A picture that already has a parent is passed over, so _disabled stays null and the normal
    // picture stands in for it.
    if (disabled && !disabled->getParent()) {
        disabled->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        addChild(disabled);
        _disabled = disabled;
    }
    updateImagesVisibility();
    return true;
}

void MenuItemSprite::setNormalImage(Node* image) {
    if (image == _normal.get()) return;
    if (image) {
        // Refused before anything changes, so the former picture and size stay.
        if (image->getParent()) return;
        image->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        addChild(image);
        // Only a new normal picture changes the size; clearing it with null keeps the last one.
        setContentSize(image->getContentSize());
    }
    if (_normal) removeChild(_normal.get(), true);
    _normal = image;
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    if (image == _selectedImage.get()) return;
    if (image) {
        // The same node given as normal and selected stops here, having become a child already; a
        // press then goes on showing the normal picture.
        if (image->getParent()) return;
        image->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        addChild(image);
    }
    if (_selectedImage) removeChild(_selectedImage.get(), true);
    _selectedImage = image;
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    // Exactly one picture shows; a missing selected or disabled one falls back to the normal.
    Node* shown = _normal.get();
    // Disabled is tested before selected, so an item disabled while pressed never shows the
    // pressed picture.
    if (!_enabled) {
        if (_disabled) shown = _disabled.get();
    } else if (_selected) {
        if (_selectedImage) shown = _selectedImage.get();
    }
    for (Node* image : {_normal.get(), _selectedImage.get(), _disabled.get()})
        if (image) image->setVisible(image == shown);
}

}  // namespace engine
