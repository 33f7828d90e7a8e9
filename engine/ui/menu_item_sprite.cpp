// Sprite menu items.
#include "engine/ui/menu_item_sprite.h"

#include "engine/core/create_helpers.h"

namespace engine {

namespace {
// Out of the way of the tags games give their own children of an item.
constexpr int kNormalTag = 0x7EEE0001;
constexpr int kSelectedTag = 0x7EEE0002;
constexpr int kDisabledTag = 0x7EEE0003;
}  // namespace

MenuItemSprite* MenuItemSprite::create(Node* normalImage, Node* selectedImage, const Callback& callback) {
    return create(normalImage, selectedImage, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normalImage, Node* selectedImage, Node* disabledImage,
                                       const Callback& callback) {
    return createAutoreleased<MenuItemSprite>(&MenuItemSprite::initWithNormalSprite, normalImage, selectedImage,
                                              disabledImage, callback);
}

MenuItemSprite::MenuItemSprite() = default;

bool MenuItemSprite::initWithNormalSprite(Node* normalImage, Node* selectedImage, Node* disabledImage,
                                          const Callback& callback) {
    // The normal image is required because the other two states fall back to it.
    if (!normalImage || !initWithCallback(callback)) return false;
    setNormalImage(normalImage);
    setSelectedImage(selectedImage);
    setDisabledImage(disabledImage);
    // The images take the item's colour and opacity (greying out, fading a whole button).
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

// Swaps the node held in one slot and refreshes which image is visible. The argument z is passed
// to addChild as the tag, while the z order is 0 for all three images. A null image just empties
// the slot.
void MenuItemSprite::replaceImage(RefPtr<Node>& slot, Node* image, int z) {
    if (slot.get() == image) return;
    if (slot) removeChild(slot.get(), true);
    // The slot takes its reference before the image leaves an earlier parent, which might have
    // been its only other owner.
    slot = image;
    if (image) {
        if (image->getParent()) image->removeFromParentAndCleanup(false);
        // With the bottom left corner at zero, the image's box starts at the item's own origin
        // and, for the normal image, matches the content size.
        image->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        image->setPosition(Vec2::ZERO);
        addChild(image, 0, z);
    }
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
    // Null is ignored here, unlike in the other two setters, so the fallback image cannot be taken
    // away.
    if (!image) return;
    replaceImage(normal_, image, kNormalTag);
    // Runs even when the same image is set again, which picks up a changed image size.
    setContentSize(image->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(selected_image_, image, kSelectedTag); }

void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(disabled_, image, kDisabledTag); }

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    // The images already match an unchanged flag, so there is nothing to refresh.
    if (enabled_ == enabled) return;
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

Node* MenuItemSprite::getShownImage() const {
    // Being disabled outranks being pressed: a disabled item without a disabled image shows the
    // normal one even while selected_ is true.
    if (!enabled_ && disabled_) return disabled_.get();
    if (enabled_ && selected_ && selected_image_) return selected_image_.get();
    return normal_.get();
}

void MenuItemSprite::updateImagesVisibility() {
    Node* shown = getShownImage();
    // Hides every image but the chosen one; empty slots are skipped.
    for (Node* image : {normal_.get(), selected_image_.get(), disabled_.get()})
        if (image) image->setVisible(image == shown);
}

}  // namespace engine
