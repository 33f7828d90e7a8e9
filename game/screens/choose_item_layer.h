// ChooseItemLayer: the pop-up laid over the waiting course before each play. It shows the stage,
// a small picture of its course, the two goal-time bonus values, the player's coins and the three
// items with this stage's prices. Choosing an item pays for it at once and un-choosing pays it
// back; the play button hands the chosen items to the play and starts it.
#pragma once

#include <vector>

#include "engine/base/ref_ptr.h"
#include "engine/math/vec2.h"
#include "game/save/user_data.h"
#include "game/screens/base_pop_up_layer.h"

namespace engine {
class Menu;
}

namespace pelmora {

class GameLayer;
class MenuItemChooseButton;

class ChooseItemLayer : public BasePopUpLayer {
public:
    // The panel is the pop-up's child kTagPanel; everything else is a child of the panel.
    enum Tag : int {
        kTagPanel = 0,
        kTagStageHeading = 1,
        kTagStageNumber = 2,
        kTagDetailBox = 3,  // both detail boxes
        kTagCoursePicture = 4,  // inside the left detail box
        kTagInnerFrame = 5,  // inside the right detail box, with the bonus rows below
        kTagBonusLow = 6,
        kTagBonusHigh = 8,
        kTagBonusFactor = 9,
        kTagCoinBox = 11,
        kTagCoinHeading = 12,
        kTagCoinIcon = 13,
        kTagCoinCount = 14,
        kTagCoinUnit = 15,
        kTagItemHeading = 16,
        kTagItemMenu = 17,
        kTagPriceBox = 18,    // + item type
        kTagPriceLabel = 21,  // + item type
        kTagPlayMenu = 24,
    };
    static constexpr float kFadeSeconds = 0.2f;

    // A pop-up for `stage` selling at `costs` (the world's item prices); null when it cannot be built.
    static ChooseItemLayer* create(int stage, const ItemCostMap& costs);

    virtual bool init(int stage, const ItemCostMap& costs);

    // The play's layer (not owned): its world gets the chosen items and is started, and its scene
    // is told which items the play has.
    virtual GameLayer* getGameLayer() const { return gameLayer_; }
    virtual void setGameLayer(GameLayer* layer) { gameLayer_ = layer; }
    virtual const ItemCostMap& getitemCost() const { return itemCost_; }

    // The coin count shows the player's coins.
    void updateCoinLabel();
    // Each item can be chosen while the coins reach its price and un-chosen while it is held.
    void updateItemAvailabel();

    virtual void onBtnItemSelected(engine::Ref* sender);
    virtual void onBtnDone(engine::Ref* sender);

    // Fades the panel in and shows the current coins and choices.
    void onEnter() override;

    engine::Node* getPanel() const { return getChildByTag(kTagPanel); }
    engine::Menu* getItemMenu() const;
    // The button of an item, or null.
    MenuItemChooseButton* getChooseButton(ItemType type) const;
    engine::Node* getPlayButton() const;
    int getStage() const { return stage_; }
    // What the stage map gave: the two bonus values and the course outline (world points).
    float getBonusHigh() const { return bonusHigh_; }
    float getBonusLow() const { return bonusLow_; }
    const std::vector<engine::Vec2>& getCourseOutline() const { return outline_; }

protected:
    ChooseItemLayer() = default;

private:
    bool init() override { return BasePopUpLayer::init(); }
    void readStage();
    void buildCoursePicture(engine::Node* box);
    void buildBonusRow(engine::Node* box, float value, float y, int tag, const char* factorFrame);

    GameLayer* gameLayer_ = nullptr;
    ItemCostMap itemCost_;
    int stage_ = 0;
    float bonusHigh_ = 0.0f;
    float bonusLow_ = 0.0f;
    std::vector<engine::Vec2> outline_;
    bool done_ = false;
};

}  // namespace pelmora
