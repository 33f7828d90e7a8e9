// MenuItemSprite: a menu item drawn by up to three images: normal, selected (while pressed) and
// disabled. A missing selected or disabled image falls back to the normal one.
#pragma once

#include "engine/base/ref_ptr.h"
#include "engine/ui/menu_item.h"

namespace engine {

class MenuItemSprite : public MenuItem {
public:
    // nullptr without a normal image.
    static MenuItemSprite* create(Node* normalImage, Node* selectedImage, const Callback& callback);
    static MenuItemSprite* create(Node* normalImage, Node* selectedImage, Node* disabledImage = nullptr,
                                  const Callback& callback = nullptr);

    MenuItemSprite();
    bool initWithNormalSprite(Node* normalImage, Node* selectedImage, Node* disabledImage, const Callback& callback);

    // The item's content size follows the normal image.
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_.get(); }
    Node* getSelectedImage() const { return selected_image_.get(); }
    Node* getDisabledImage() const { return disabled_.get(); }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    // The image that state shows now.
    Node* getShownImage() const;

protected:
    void updateImagesVisibility();

private:
    void replaceImage(RefPtr<Node>& slot, Node* image, int z);

    RefPtr<Node> normal_;
    RefPtr<Node> selected_image_;
    RefPtr<Node> disabled_;
};

}  // namespace engine
