// MenuItemChooseButton: an item button of the item pop-up. It toggles between "not chosen" and
// "chosen" (a check mark shows which), shows a small moving picture of its item, and eases to a
// smaller scale while pressed. Its item type is its tag.
#pragma once

#include "engine/ui/menu_item_toggle.h"
#include "game/app/game_types.h"

namespace pelmora {

class MenuItemChooseButton : public engine::MenuItemToggle {
public:
    // Children by tag (the z-order equals the tag).
    enum Tag : int {
        kTagCheckBox = 100,
        kTagCheckMark = 101,
        kTagFrame = 102,
        kTagPicture = 103,
        kTagPictureTop = 104,
        kTagPulse = 100,  // the barrier's pulse, a child of the picture
    };
    static constexpr int kStatusChosen = 0;
    static constexpr int kStatusNotChosen = 1;
    // The Slow picture's speed wrapper, on the "rotate_btn" child.
    static constexpr int kSpeedActionTag = 104;
    static constexpr int kPressActionTag = 1001;
    static constexpr const char* kRotateName = "rotate_btn";

    static MenuItemChooseButton* create();

    bool init();
    // Shows the picture of `type`.
    void setup(ItemType type);
    // The Slow picture turns slowly for 4 s, then fast for 1 s, alternately.
    void updateActionSpeed(float dt);

    // Flips the status, then (when enabled) the shown image, and runs the callback.
    void activate() override;
    void selected() override;
    void unselected() override;

    // Shows the button chosen or not at once, without running the callback (a purchase or a
    // refund that was refused puts the button back this way).
    void showChosen(bool chosen);

    int getStatus() const { return status_; }
    bool isChosen() const { return status_ == kStatusChosen; }
    float getRestingScale() const { return restingScale_; }

protected:
    MenuItemChooseButton() = default;

private:
    int status_ = kStatusNotChosen;
    float restingScale_ = 1.0f;
};

}  // namespace pelmora
