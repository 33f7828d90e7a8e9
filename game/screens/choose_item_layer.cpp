// The item pop-up: layout from the stage map, buying and refunding, and starting the play.
#include "game/screens/choose_item_layer.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/actions/call_func.h"
#include "engine/actions/delay_time.h"
#include "engine/actions/fade_in.h"
#include "engine/actions/fade_out.h"
#include "engine/actions/sequence.h"
#include "engine/assets/texture_cache.h"
#include "engine/assets/tmx_tiled_map.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/ext/textured_polygon.h"
#include "engine/nodes/label.h"
#include "engine/nodes/render_texture.h"
#include "engine/nodes/sprite.h"
#include "engine/ui/menu.h"
#include "game/app/game_types.h"
#include "game/app/game_view_helper.h"
#include "game/app/sound_manager.h"
#include "game/play/game_layer.h"
#include "game/play/game_scene.h"
#include "game/play/game_world.h"
#include "game/save/user_data_manager.h"
#include "game/screens/menu_item_choose_button.h"
#include "game/screens/menu_item_sprite_frame.h"
#include "game/stage/stage_map_file.h"
#include "game/stage/stage_object_helpers.h"

namespace pelmora {

namespace {

// This order is also the left-to-right order of the buttons, and the price loop in init pairs
// kItems[i] with buttons[i].
constexpr ItemType kItems[kItemTypeCount] = {ItemType::Slow, ItemType::Defender, ItemType::Small};
constexpr float kItemGap = 15.0f;
// Applied after the course has been sized to its box, so the picture keeps a margin around it.
constexpr float kPictureScale = 0.75f;
constexpr float kFactorGap = 4.0f;
// Space kept free between the factor picture and the right edge of its box.
constexpr float kFactorMargin = 6.0f;

// The pattern must take exactly one int. The longest text made here, "2147483647pts", is 13
// characters and fits the buffer; a longer one would be cut off, not overrun.
std::string format(const char* pattern, int value) {
    char text[32];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// `font` is an index into kFontList and is not checked, so it has to be one of the list's own
// constants.
engine::Label* bitmapLabel(int font, const std::string& text) {
    return engine::Label::createWithBMFont(kFontList[font], text);
}

// The bounding box is in the parent's coordinates, so the result is the true centre whatever the
// anchor point, but it only suits positioning siblings of the node.
engine::Vec2 boxCentre(const engine::Node* node) {
    const engine::Rect box = node->getBoundingBox();
    return engine::Vec2(box.getMidX(), box.getMidY());
}

}  // namespace

ChooseItemLayer* ChooseItemLayer::create(int stage, const ItemCostMap& costs) {
    auto* layer = new ChooseItemLayer();
    if (!layer->init(stage, costs)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Fills bonusHigh_, bonusLow_ and outline_ from the stage map. Nothing here is fatal: what cannot
// be read keeps its earlier value, and the pop-up opens without that part.
void ChooseItemLayer::readStage() {
    const std::string name = StageMapFile::nameFor(stage_);
    const char* file = name.c_str();
    // The reference keeps the map alive while the loop below works on its groups by reference.
    engine::RefPtr<engine::TMXTiledMap> map(engine::TMXTiledMap::create(file));
    if (!map) {
        ENGINE_LOG_WARN("item pop-up: %s could not be read; no course picture", file);
        return;
    }
    for (const engine::TMXObjectGroup& group : map->getObjectGroups()) {
        if (group.getGroupName() == "goal_area") {
            const engine::ValueMap goal = group.getObject("goal_area");
            // A bonus the map does not give becomes 0 and is shown as "0".
            bonusHigh_ = getObjectsFloatValue(goal, "bonus_2.0", 0.0f);
            bonusLow_ = getObjectsFloatValue(goal, "bonus_1.5", 0.0f);
        } else if (group.getGroupName() == "main_shape") {
            for (const engine::Value& value : group.getObjects()) {
                if (value.getType() != engine::Value::Type::Map) continue;
                const engine::ValueMap& object = value.asValueMap();
                auto points = object.find("polylinePoints");
                // A shape without points cannot be drawn; it leaves the picture as it was.
                if (points == object.end() || points->second.getType() != engine::Value::Type::Vector) continue;
                // Polyline points in a TMX map are stored relative to their object, so its
                // position is passed along with them.
                const engine::Vec2 origin(getObjectsFloatValue(object, "x", 0.0f),
                                          getObjectsFloatValue(object, "y", 0.0f));
                try {
                    std::vector<engine::Vec2> outline =
                        getObjectsPolyLinePoints(points->second.asValueVector(), origin);
                    // A closed shape repeats its first point at the end, so A, B, C, A becomes A,
                    // B, C. The size check keeps a single point, which is its own first and last,
                    // from being dropped.
                    if (outline.size() > 1 && outline.back() == outline.front()) outline.pop_back();
                    // With several usable shapes in the group, the last one read becomes the
                    // picture.
                    if (!outline.empty()) outline_ = std::move(outline);
                } catch (const std::out_of_range& error) {
                    // A bad point list costs only its own shape; the loop goes on to the next one.
                    ENGINE_LOG_WARN("item pop-up: %s: %s", file, error.what());
                }
            }
        }
    }
}

// Builds the panel from top to bottom: y1 to y4 each lie 2 below the row before, so a change in
// one row's height moves all rows under it. The play button alone is placed from the bottom edge.
// A missing required picture or label returns false, and create then deletes the layer.
bool ChooseItemLayer::init(int stage, const ItemCostMap& costs) {
    if (!BasePopUpLayer::init()) return false;
    // Starts without a game layer, so one has to be supplied after create; without it onBtnDone
    // only closes the pop-up.
    gameLayer_ = nullptr;
    itemCost_ = costs;
    stage_ = stage;
    // Needs stage_, and must come before buildCoursePicture and buildBonusRow, which use the
    // values it reads.
    readStage();

    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    engine::Sprite* panel = engine::Sprite::createWithSpriteFrameName("main_popup_frame.png");
    if (!panel) return false;
    panel->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    panel->setPosition(engine::Vec2(origin.x + visible.width / 2, origin.y + visible.height / 2));
    // Scaling the panel shrinks all its children with it; the layout below works in the panel's
    // unscaled coordinates and needs no change.
    if (GameViewHelper::isAspectRatioWidePortrait()) panel->setScale(0.9f);
    addChild(panel, kTagPanel, kTagPanel);
    const engine::Size panelSize = panel->getContentSize();
    const float cx = panelSize.width / 2;
    const float top = panelSize.height - 10;

    // Heading: the stage picture and its number, centred together.
    engine::Sprite* heading = engine::Sprite::createWithSpriteFrameName("main_popup_stage.png");
    engine::Label* number = bitmapLabel(kFontPopupStage, format("%d", stage));
    if (!heading || !number) return false;
    // With a heading 120 wide and a number 40 wide the pair takes 160: the heading starts at cx -
    // 80, the number ends at cx + 80, and they meet at cx + 40.
    const float headingWidth = heading->getContentSize().width + number->getContentSize().width;
    heading->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    heading->setPosition(engine::Vec2(cx - headingWidth / 2, top - heading->getContentSize().height / 2));
    panel->addChild(heading, kTagStageHeading, kTagStageHeading);
    number->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
    number->setPosition(engine::Vec2(cx + headingWidth / 2, heading->getPositionY()));
    panel->addChild(number, kTagStageNumber, kTagStageNumber);
    const float y1 = number->getBoundingBox().getMinY() - 2;

    // The course picture on the left, the bonus values on the right.
    engine::Sprite* left = engine::Sprite::createWithSpriteFrameName("main_popup_detailback_1.png");
    engine::Sprite* right = engine::Sprite::createWithSpriteFrameName("main_popup_detailback_1.png");
    if (!left || !right) return false;
    // Hung by its top right corner, and its partner by the top left, which leaves a gap of 10
    // around the panel's middle. Both carry the same tag, so a lookup by tag cannot tell them
    // apart.
    left->setAnchorPoint(engine::Vec2(1.0f, 1.0f));
    left->setPosition(engine::Vec2(cx - 5, y1));
    panel->addChild(left, kTagDetailBox, kTagDetailBox);
    buildCoursePicture(left);
    right->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
    right->setPosition(engine::Vec2(cx + 5, y1));
    panel->addChild(right, kTagDetailBox, kTagDetailBox);
    const float y2 = right->getBoundingBox().getMinY() - 2;
    const engine::Size boxSize = right->getContentSize();
    // Decoration only: without this frame the box is still built, whereas the pictures checked
    // above are required.
    if (engine::Sprite* inner = engine::Sprite::createWithSpriteFrameName("main_popup_detailback_4.png")) {
        inner->setPosition(engine::Vec2(boxSize.width / 2, boxSize.height / 2));
        right->addChild(inner, kTagInnerFrame, kTagInnerFrame);
    }
    // The rows sit at half and a quarter of the box height: in a box 80 high, at 40 and 20.
    buildBonusRow(right, bonusHigh_, boxSize.height / 2, kTagBonusHigh, "main_popup_x2.png");
    buildBonusRow(right, bonusLow_, boxSize.height / 4, kTagBonusLow, "main_popup_x1.5.png");

    // Coins.
    engine::Sprite* coinHeading = engine::Sprite::createWithSpriteFrameName("main_popup_totalpoint.png");
    engine::Sprite* coinBox = engine::Sprite::createWithSpriteFrameName("main_popup_detailback_2.png");
    if (!coinHeading || !coinBox) return false;
    coinHeading->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    coinHeading->setPosition(engine::Vec2(cx, y2));
    panel->addChild(coinHeading, kTagCoinHeading, kTagCoinHeading);
    coinBox->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    // The box hangs from the heading's top edge, not its bottom, so the two overlap and the
    // heading lies across the upper part of the box.
    coinBox->setPosition(engine::Vec2(cx, coinHeading->getBoundingBox().getMaxY()));
    panel->addChild(coinBox, kTagCoinBox, kTagCoinBox);
    const float y3 = coinBox->getBoundingBox().getMinY() - 2;
    const engine::Vec2 coinCentre = boxCentre(coinBox);
    engine::Label* count = bitmapLabel(kFontPopupTotalPoint, format("%d", UserDataManager::getInstance()->getUserData()->coin));
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("main_popup_icon_totalpoint.png");
    engine::Label* unit = bitmapLabel(kFontPopupTotalPoint, "pts");
    if (!count || !icon || !unit) return false;
    count->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    count->setPosition(engine::Vec2(coinCentre.x, coinCentre.y - 4));
    panel->addChild(count, kTagCoinCount, kTagCoinCount);
    icon->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    panel->addChild(icon, kTagCoinIcon, kTagCoinIcon);
    unit->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    panel->addChild(unit, kTagCoinUnit, kTagCoinUnit);
    // The icon and the unit have no position until now. This call finds them, the count and the
    // coin box by tag, so it must follow the addChild calls above.
    updateCoinLabel();

    // Items.
    engine::Sprite* itemHeading = engine::Sprite::createWithSpriteFrameName("main_popup_use.png");
    if (!itemHeading) return false;
    itemHeading->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    itemHeading->setPosition(engine::Vec2(cx, y3));
    panel->addChild(itemHeading, kTagItemHeading, kTagItemHeading);
    const float y4 = itemHeading->getBoundingBox().getMinY() - 2;

    UserDataManager* user = UserDataManager::getInstance();
    std::vector<engine::MenuItem*> buttons;
    for (ItemType type : kItems) {
        MenuItemChooseButton* button = MenuItemChooseButton::create();
        if (!button) return false;
        button->setup(type);
        // The tag is the item type itself; getChooseButton, updateItemAvailabel and
        // onBtnItemSelected all depend on it to match button and item.
        button->setTag(static_cast<int>(type));
        button->setCallback([this](engine::Ref* sender) { onBtnItemSelected(sender); });
        // With 1000 coins, an item priced 1200 starts out disabled and one priced 1000 enabled.
        button->setEnabled(user->canBuyItem(type, itemCost_));
        if (user->getItemCount(type) > 0) {
            // Paid for before and not used yet: shown as chosen, free of charge. It can always be
            // un-chosen, so it is enabled even when the coins would not buy it again.
            button->setEnabled(true);
            button->activate();
        }
        buttons.push_back(button);
    }
    engine::Menu* items = engine::Menu::createWithArray(buttons);
    // Sets the button positions inside the menu, which the price loop below reads, so it has to
    // run first.
    items->alignItemsHorizontallyWithPadding(kItemGap);
    // Half a button height plus 5 below y4: for buttons 60 high, the menu lies 35 under it.
    items->setPosition(engine::Vec2(cx, y4 - buttons.front()->getContentSize().height / 2 - 5));
    panel->addChild(items, kTagItemMenu, kTagItemMenu);

    for (int i = 0; i < kItemTypeCount; ++i) {
        const engine::Rect b = buttons[i]->getBoundingBox();
        // A button's box is relative to the menu while the price box is a child of the panel, so
        // the menu's position is added: a left edge at -30 in a menu at x = 150 lies at 120 in the
        // panel.
        const engine::Rect inPanel(b.origin.x + items->getPositionX(), b.origin.y + items->getPositionY(), b.size.width,
                                   b.size.height);
        engine::Sprite* priceBox = engine::Sprite::createWithSpriteFrameName("main_popup_detailback_3.png");
        engine::Label* price = bitmapLabel(
            kFontPopupPrice, format("%dpts", UserDataManager::getCostForItem(kItems[i], itemCost_)));
        if (!priceBox || !price) return false;
        priceBox->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
        priceBox->setPosition(engine::Vec2(inPanel.getMidX(), inPanel.getMinY() - 2));
        // Each item gets its own tag, counted up from the base, so the kItemTypeCount tags from
        // kTagPriceBox on belong to these boxes; the labels use kTagPriceLabel the same way.
        panel->addChild(priceBox, kTagPriceBox + i, kTagPriceBox + i);
        const engine::Vec2 priceCentre = boxCentre(priceBox);
        price->setScale(0.9f);
        price->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        price->setPosition(engine::Vec2(priceCentre.x, priceCentre.y + 1));
        panel->addChild(price, kTagPriceLabel + i, kTagPriceLabel + i);
    }

    MenuItemSpriteFrame* play = MenuItemSpriteFrame::create("main_popup_btn_play.png", "main_popup_btn_play.png",
                                                            "main_popup_btn_play.png",
                                                            [this](engine::Ref* sender) { onBtnDone(sender); });
    if (!play) return false;
    engine::Menu* playMenu = engine::Menu::create(play);
    // For a button 60 high this gives 60 / 1.5 + 10 = 50 above the panel's bottom edge.
    playMenu->setPosition(engine::Vec2(cx, play->getContentSize().height / 1.5f + 10));
    panel->addChild(playMenu, kTagPlayMenu, kTagPlayMenu);
    return true;
}

// Measures the outline, draws the textured course off screen at the size wanted, and shows the
// result as one sprite in the box. When a step fails the box simply stays without a picture.
void ChooseItemLayer::buildCoursePicture(engine::Node* box) {
    if (outline_.empty()) return;
    float minX = outline_.front().x, maxX = minX, minY = outline_.front().y, maxY = minY;
    for (const engine::Vec2& p : outline_) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const float w = maxX - minX;
    const float h = maxY - minY;
    // An outline without width or height has no area to show, and would lead to a division by zero
    // below.
    if (w <= 0 || h <= 0) return;
    const engine::Size boxSize = box->getContentSize();
    // The longer side of the course decides the scale. In a box of 100 by 80, a course of 400 by
    // 200 gets 100 / 400 = 0.25 and is drawn at 100 by 50; one of 200 by 400 gets 80 / 400 = 0.2
    // and is drawn at 40 by 80.
    const float f = w > h ? boxSize.width / w : boxSize.height / h;
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage("background_texture_2.png");
    if (!texture) {
        ENGINE_LOG_WARN("item pop-up: background_texture_2.png not loaded; no course picture");
        return;
    }
    engine::RefPtr<engine::TexturedPolygon> course(engine::TexturedPolygon::create(texture, outline_, false));
    engine::RefPtr<engine::RenderTexture> target(
        engine::RenderTexture::create(static_cast<int>(w * f), static_cast<int>(h * f)));
    if (!course || !target) return;
    course->setScale(f);
    // Moves the outline's lowest x and y to the corner of the target. With minX = 100 and f = 0.25
    // the offset is -25, so that point lands at 100 * 0.25 - 25 = 0; without it the course would
    // be drawn partly or wholly outside.
    course->setPosition(engine::Vec2(-minX * f, -minY * f));
    target->renderNode(course.get());
    // Our off-screen pictures come out upright (row 0 at the top), so the sprite needs no flip.
    engine::Sprite* picture = engine::Sprite::createWithTexture(target->getSprite()->getTexture());
    if (!picture) return;
    picture->setPosition(engine::Vec2(boxSize.width / 2, boxSize.height / 2));
    picture->setScale(kPictureScale);
    box->addChild(picture, kTagCoursePicture, kTagCoursePicture);
}

void ChooseItemLayer::buildBonusRow(engine::Node* box, float value, float y, int tag, const char* factorFrame) {
    char text[32];
    // Prints no decimals, so 29.7 is shown as "30".
    std::snprintf(text, sizeof text, "%.00f", value);
    engine::Label* label = bitmapLabel(kFontPopupTime, text);
    engine::Sprite* factor = engine::Sprite::createWithSpriteFrameName(factorFrame);
    // A missing picture leaves out this row only; the pop-up still opens.
    if (!label || !factor) return;
    const float boxWidth = box->getContentSize().width;
    label->setScale(0.9f);
    label->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    // Measured after scaling, so the value starts exactly 10 from the box's left edge: a label 40
    // wide is centred at 30 and covers 10 to 50.
    const float labelWidth = label->getBoundingBox().size.width;
    label->setPosition(engine::Vec2(labelWidth / 2 + 10, y));
    box->addChild(label, tag, tag);
    // The factor picture follows the value on the rest of the row. Our factor pictures have no
    // blank margin, so they start just after the value and never grow past their own size (a
    // larger one would cover the value and the other row).
    const engine::Size factorSize = factor->getContentSize();
    // In a box 140 wide with the value ending at 50, 140 - 50 - 4 - 6 leaves 80. A factor picture
    // 100 wide is scaled to 0.8; one 60 wide would come to 1.33 and is held at 1. If no space is
    // left, the scale is 0 and not negative.
    const float rowSpace = boxWidth - label->getBoundingBox().getMaxX() - kFactorGap - kFactorMargin;
    factor->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    factor->setScale(std::clamp(rowSpace / factorSize.width, 0.0f, 1.0f));
    factor->setPosition(engine::Vec2(label->getBoundingBox().getMaxX() + kFactorGap, label->getPositionY()));
    box->addChild(factor, kTagBonusFactor, kTagBonusFactor);
}

engine::Menu* ChooseItemLayer::getItemMenu() const {
    engine::Node* panel = getPanel();
    return panel ? dynamic_cast<engine::Menu*>(panel->getChildByTag(kTagItemMenu)) : nullptr;
}

MenuItemChooseButton* ChooseItemLayer::getChooseButton(ItemType type) const {
    engine::Menu* menu = getItemMenu();
    // Null when the menu is not there or holds no button with this type's tag, so callers have to
    // check.
    return menu ? dynamic_cast<MenuItemChooseButton*>(menu->getChildByTag(static_cast<int>(type))) : nullptr;
}

engine::Node* ChooseItemLayer::getPlayButton() const {
    engine::Node* panel = getPanel();
    engine::Node* menu = panel ? panel->getChildByTag(kTagPlayMenu) : nullptr;
    // Takes the first child, which works because the play button is the only item init puts in
    // this menu.
    return menu && !menu->getChildren().empty() ? menu->getChildren().front() : nullptr;
}

void ChooseItemLayer::updateCoinLabel() {
    engine::Node* panel = getPanel();
    if (!panel) return;
    auto* count = dynamic_cast<engine::Label*>(panel->getChildByTag(kTagCoinCount));
    if (!count) return;
    // The text has to change before the bounding box is read, since its width depends on the
    // digits.
    count->setString(format("%d", UserDataManager::getInstance()->getUserData()->coin));
    // The icon and the unit follow the count, so a longer number never runs into them.
    const engine::Rect box = count->getBoundingBox();
    const engine::Node* coinBox = panel->getChildByTag(kTagCoinBox);
    // init places the count 4 below the box's centre, so adding 4 finds that centre again when the
    // box is missing.
    const float centreY = coinBox ? boxCentre(coinBox).y : count->getPositionY() + 4;
    if (engine::Node* icon = panel->getChildByTag(kTagCoinIcon)) {
        // The icon is anchored at its middle: one 30 wide is centred 20 left of the count, which
        // leaves 5 between the two.
        icon->setPosition(engine::Vec2(box.getMinX() - icon->getContentSize().width / 1.5f, centreY - 8));
    }
    if (engine::Node* unit = panel->getChildByTag(kTagCoinUnit)) {
        // Anchored at its left edge, the unit starts where the count ends, at the same height.
        unit->setPosition(engine::Vec2(box.getMaxX(), centreY - 4));
    }
}

// Every purchase or refund changes what the rest can cost. With 500 coins and three items at 300,
// buying one leaves 200 and disables the other two; refunding it enables them again.
void ChooseItemLayer::updateItemAvailabel() {
    engine::Menu* menu = getItemMenu();
    if (!menu) return;
    UserDataManager* user = UserDataManager::getInstance();
    for (engine::Node* child : menu->getChildren()) {
        auto* button = dynamic_cast<MenuItemChooseButton*>(child);
        if (!button) continue;
        const auto type = static_cast<ItemType>(button->getTag());
        if (!button->isChosen()) {
            button->setEnabled(user->canBuyItem(type, itemCost_));
        } else if (user->canSellItem(type)) {
            button->setEnabled(true);
        }
    }
}

void ChooseItemLayer::onBtnItemSelected(engine::Ref* sender) {
    SoundManager::getInstance()->playSound("SE_Button.mp3");
    auto* button = dynamic_cast<MenuItemChooseButton*>(sender);
    // The layer is not running while init builds it, so a callback set off by activate() for an
    // item already paid for stops here and does not buy it again.
    if (!button || !isRunning()) return;
    const auto type = static_cast<ItemType>(button->getTag());
    UserDataManager* user = UserDataManager::getInstance();
    // The button has already switched by the time this runs, so a chosen status means the player
    // has just picked the item and it has to be paid for now.
    if (button->getStatus() == MenuItemChooseButton::kStatusChosen) {
        // A refused purchase leaves nothing chosen that was not paid for.
        if (!user->buyItem(type, itemCost_)) button->showChosen(false);
    } else {
        // A refused refund puts the chosen look back, so the button keeps matching the record.
        if (!user->sellItem(type, itemCost_)) button->showChosen(true);
    }
    updateCoinLabel();
    updateItemAvailabel();
}

void ChooseItemLayer::onBtnDone(engine::Ref* sender) {
    // The pop-up stays on screen while it fades; a second tap in that time would start the play
    // twice.
    if (done_) return;
    done_ = true;
    SoundManager::getInstance()->playSound("SE_Start.mp3");
    if (auto* item = dynamic_cast<engine::MenuItem*>(sender)) item->setEnabled(false);
    GameScene* scene = gameLayer_ ? gameLayer_->getGameScene() : nullptr;
    GameWorld* world = gameLayer_ ? gameLayer_->getGameWorld() : nullptr;
    // The scene is told about every item, chosen or not, while the world only activates the chosen
    // ones. This happens before start(), so the items are in place when play begins.
    for (ItemType type : kItems) {
        MenuItemChooseButton* button = getChooseButton(type);
        const bool chosen = button && button->isChosen();
        if (scene) scene->updateCanUseItem(type, chosen);
        if (chosen && world) world->activateItem(type);
    }
    if (engine::Node* panel = getPanel()) panel->runAction(engine::FadeOut::create(kFadeSeconds));
    // The layer waits as long as the panel's fade lasts, so play starts and the pop-up goes only
    // once the panel has faded.
    runAction(engine::Sequence::create(engine::DelayTime::create(kFadeSeconds), engine::CallFunc::create([this] {
                                           // Removing the layer from its parent may drop the last
                                           // reference to it; this one keeps it alive until the
                                           // callback has finished.
                                           engine::RefPtr<ChooseItemLayer> keep(this);
                                           if (GameWorld* w = gameLayer_ ? gameLayer_->getGameWorld() : nullptr) {
                                               w->start();
                                           }
                                           removeFromParentAndCleanup(true);
                                       })));
}

void ChooseItemLayer::onEnter() {
    BasePopUpLayer::onEnter();
    if (engine::Node* panel = getPanel()) {
        // Only the panel fades in; the dark layer behind it is there from the first frame.
        panel->setOpacity(0);
        panel->runAction(engine::FadeIn::create(kFadeSeconds));
    }
    // Coins may have changed between create and the moment the pop-up is shown, so the count and
    // the buttons are brought up to date.
    updateCoinLabel();
    updateItemAvailabel();
}

}  // namespace pelmora
