// The stage select: platform factors, page building, paging and the way into a play.
#include "game/screens/select_stage_layer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/actions/call_func.h"
#include "engine/actions/ease_exponential_out.h"
#include "engine/actions/move_by.h"
#include "engine/actions/sequence.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/core/layer_color.h"
#include "engine/core/scene.h"
#include "engine/nodes/sprite.h"
#include "engine/ui/menu.h"
#include "engine/ui/menu_item_sprite.h"
#include "game/app/game_view_helper.h"
#include "game/app/sound_manager.h"
#include "game/bridge/native_interface.h"
#include "game/screens/menu_item_sprite_frame.h"
#include "game/screens/scene_flow.h"
#include "game/screens/stage_manager.h"

namespace pelmora {

namespace {

// Lays the stages out as pages of button rows on one wide transparent strip and turns pages by
// sliding it one window width. init loads the sheet, reads how far the stages are unlocked and
// adds heading, title button and background; showStage then places the heading and title button
// and builds the arrows and the strip. The current page is not stored but worked out from the
// strip's x. The arrows are disabled during a slide and set anew at its end. A stage button
// carries its number as its tag, from which gameStart starts the play.
constexpr float kStageSpacing = 7.0f;
// Arrows never reach past the screen edge, even beside a heading too wide for them.
constexpr float kArrowEdgeMargin = 2.0f;

// One value shared by all layers. It is read while a layer is built, so a change shows from the
// next build on.
SelectStageLayer::Platform& platformSlot() {
    static SelectStageLayer::Platform platform = SelectStageLayer::Platform::Android;
    return platform;
}

// A sheet-frame button that shows the same frame in grey while pressed.
engine::MenuItemSprite* greyFrameButton(const std::string& frame, const engine::MenuItem::Callback& callback) {
    engine::Sprite* normal = engine::Sprite::createWithSpriteFrameName(frame);
    engine::Sprite* pressed = engine::Sprite::createWithSpriteFrameName(frame);
    // Null when the frame cannot be found; the callers then go on without that button.
    if (!normal || !pressed) return nullptr;
    pressed->setColor(MenuItemSpriteFrame::kPressedGrey);
    return engine::MenuItemSprite::create(normal, pressed, nullptr, callback);
}

}  // namespace

SelectStageLayer::Platform SelectStageLayer::getTargetPlatform() { return platformSlot(); }

void SelectStageLayer::setTargetPlatform(Platform platform) { platformSlot() = platform; }

SelectStageLayer::PlatformFactors SelectStageLayer::getPlatformFactors(Platform platform, float H) {
    switch (platform) {
        case Platform::IPhone:
            // The comparison is exact: a height of 480 takes the smaller value and any other
            // height 0.965.
            return {1.2f, H == 480.0f ? 0.875f : 0.965f, 1.0f, 0.92f};
        case Platform::IPad:
            return {0.96f, 0.8f, 0.8f, 0.96f};
        case Platform::Android:
        default:
            // Below 568 the second value shrinks with the height: 480 gives 480 * 0.98 / 568,
            // about 0.83. From 568 upwards it stays at 1.
            return {1.2f, H < 568.0f ? H * 0.98f / 568.0f : 1.0f, 1.0f, 0.92f};
    }
}

SelectStageLayer::SelectStageLayer() = default;

engine::Scene* SelectStageLayer::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (SelectStageLayer* layer = create()) scene->addChild(layer);
    return scene;
}

SelectStageLayer* SelectStageLayer::create() {
    auto* layer = new SelectStageLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool SelectStageLayer::init() {
    // 1.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    if (!engine::Layer::init()) return false;
    mode_ = GameMode::Normal;
    // Read once, as the layer is built; a stage unlocked later shows on the next new layer, such
    // as goToSelectStage makes.
    unlockedStage_ = StageManager::getUnlockedStage();

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const Platform platform = getTargetPlatform();
    // Must be set before the heading, the title button and showStage, which all scale by these
    // factors.
    factors_ = getPlatformFactors(platform, win.height);
    if (platform == Platform::Android) ENGINE_LOG_INFO("anrdoid: scale rate = %f", factors_.stageButtonScale);

    // 2. Heading.
    if (engine::Sprite* heading = engine::Sprite::createWithSpriteFrameName("main_select_title.png")) {
        // Not final: showStage makes the heading smaller when the arrows need the room.
        heading->setScale(factors_.headingScale);
        addChild(heading, kTagHeading, kTagHeading);
    }
    // 3. Back to the title.
    if (engine::MenuItemSprite* back =
            greyFrameButton("main_select_titleback.png", [this](engine::Ref* sender) { tapTitle(sender); })) {
        back->setScale(factors_.headingScale);
        engine::Menu* menu = engine::Menu::create();
        menu->addChild(back, 0, kTagTitleButton);
        addChild(menu, kTagTitleMenu, kTagTitleMenu);
    }
    // 4. Background, stretched to the window's height only.
    if (engine::Sprite* back = engine::Sprite::createWithSpriteFrameName("main_select_back.png")) {
        back->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        back->setPosition(engine::Vec2(win.width / 2, win.height / 2));
        const float h = back->getContentSize().height;
        // The check keeps a picture without height from causing a division by zero.
        if (h > 0) back->setScaleY(win.height / h);
        addChild(back, kTagBackground, kTagBackground);
    }
    // 5.
    showStage(1, StageManager::kFinalStage);
    return true;
}

void SelectStageLayer::onEnter() {
    engine::Layer::onEnter();
    bridge::onSceneEnter(static_cast<int>(GameSceneCode::SelectStage));
}

void SelectStageLayer::onEnterTransitionDidFinish() { engine::Layer::onEnterTransitionDidFinish(); }

void SelectStageLayer::onExit() { engine::Layer::onExit(); }

// Takes both ends of the range as included. It can run again: arrows and strip are removed and
// rebuilt, the heading and the title button are only placed anew, and the new strip starts on its
// first page.
void SelectStageLayer::showStage(int first, int last) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float W = win.width;
    const float H = win.height;
    const Platform platform = getTargetPlatform();

    // The arrows stand beside the heading, so they are made first: a heading too wide to leave
    // them room on the screen is drawn smaller rather than pushing them off its edges.
    for (int tag : {kTagLeftMenu, kTagRightMenu}) {
        if (engine::Node* old = getChildByTag(tag)) old->removeFromParentAndCleanup(true);
    }
    engine::MenuItemSprite* leftArrow =
        greyFrameButton("main_select_left.png", [this](engine::Ref* sender) { tapLeft(sender); });
    engine::MenuItemSprite* rightArrow =
        greyFrameButton("main_select_right.png", [this](engine::Ref* sender) { tapRight(sender); });
    // The wider arrow counts for both sides, so the heading can stay centred.
    float arrowWidth = 0;
    for (engine::MenuItemSprite* arrow : {leftArrow, rightArrow}) {
        if (!arrow) continue;
        arrow->setScale(factors_.arrowScale);
        arrowWidth = std::max(arrowWidth, arrow->getBoundingBox().size.width);
    }

    // 1. Heading placement.
    headingBox_ = engine::Rect();
    if (engine::Node* heading = getChildByTag(kTagHeading)) {
        // What two arrows leave free, each with a gap of 20 and the edge margin of 2. In a window
        // 320 wide with arrows of 30 that is 320 - 2 * 52 = 216, so a heading of 240 is drawn at
        // 0.9 of its scale. When no room is left at all the scale stays as it is, since it would
        // otherwise become zero or negative.
        const float room = W - 2 * (arrowWidth + 20 + kArrowEdgeMargin);
        const float width = heading->getContentSize().width * factors_.headingScale;
        heading->setScale(width > room && room > 0 ? factors_.headingScale * room / width : factors_.headingScale);
        const float h = heading->getBoundingBox().size.height;
        // Taking off half the height and 7 puts the heading's top 7 below the line at 0.96 or 0.92
        // of the window's height, whatever its size.
        const float y = GameViewHelper::isAspectRatioWidePortrait() ? 0.96f * H - h / 2 - 7 : 0.92f * H - h / 2 - 7;
        heading->setPosition(engine::Vec2(W / 2, y));
        headingBox_ = heading->getBoundingBox();
    }

    // 2. Back-to-title placement; Y0 is the top of its button, the floor of the stage rows.
    float Y0 = 0;
    if (engine::Node* menu = getChildByTag(kTagTitleMenu)) {
        if (engine::Node* button = menu->getChildByTag(kTagTitleButton)) {
            const float A = button->getBoundingBox().size.height;
            const float D = GameViewHelper::getAdHeight();
            float y;
            // With D 50 and A 40, Android gives 110. In the last branch a window 480 high gives 50
            // - 40 + 67 = 77 and any other 50 + 20 + 67 = 137. The iPad branch goes by the
            // window's height and leaves D out.
            if (platform == Platform::Android) {
                y = D + 60;
            } else if (platform == Platform::IPad) {
                y = 0.15f * H - 2 * A - 7 + 60;
            } else {
                y = H == 480.0f ? D - A + 7 + 60 : D + A / 2 + 7 + 60;
            }
            menu->setPosition(engine::Vec2(W / 2, y));
            // Read after the menu has moved, because the button's world box moves with it. Without
            // a title button the floor stays at 0.
            Y0 = button->getWorldBoundingBox().getMaxY();
        }
    }

    // 3. The strip that holds every page side by side.
    if (engine::Node* old = getChildByTag(kTagStrip)) old->removeFromParentAndCleanup(true);
    // A range whose end lies before its start counts as empty instead of negative.
    const int stageCount = std::max(0, last - first + 1);
    // Rounds up, so a single stage beyond a full page opens another one.
    pageCount_ = (stageCount + kStagesPerPage - 1) / kStagesPerPage;
    // Page p starts at x = p * W, which is what lets getCurrentPage divide the strip's x by the
    // window's width.
    engine::LayerColor* strip = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), pageCount_ * W, H);
    strip->setPosition(engine::Vec2(0, 0));
    addChild(strip, kTagStrip, kTagStrip);

    // 4. Rows of five, top row first.
    for (int p = 0; p < pageCount_; ++p) {
        // The stages from this page to the end. The row count rounds up and stops at five, so only
        // the last page can have fewer rows and only its last row fewer buttons.
        const int left = stageCount - kStagesPerPage * p;
        const int rows = std::min(5, (left + kStagesPerRow - 1) / kStagesPerRow);
        for (int r = 0; r < rows; ++r) {
            const int n = std::min(kStagesPerRow, left - kStagesPerRow * r);
            const int s0 = first + kStagesPerPage * p + kStagesPerRow * r;
            engine::Menu* row = engine::Menu::create();
            float P = 0;
            for (int i = 0; i < n; ++i) {
                const int stage = s0 + i;
                // Large enough for any int: 18 characters before the number, at most 11 for it, 4
                // after it and the closing zero make 34.
                char frame[48];
                if (stage > unlockedStage_) {
                    std::snprintf(frame, sizeof frame, "main_select_stage_lock.png");
                } else {
                    std::snprintf(frame, sizeof frame, "main_select_stage_%d.png", stage);
                }
                engine::MenuItemSprite* button =
                    greyFrameButton(frame, [this](engine::Ref* sender) { gameStart(sender); });
                // A stage without a picture is left out; the others close up, since the row is
                // aligned after the loop.
                if (!button) continue;
                button->setScale(factors_.stageButtonScale);
                // The lock picture alone would still take taps, so the button is disabled too.
                if (stage > unlockedStage_) button->setEnabled(false);
                // The first button made sets the row's measure, taken after scaling.
                if (row->getChildrenCount() == 0) P = button->getBoundingBox().size.height + 9;
                // The tag is the stage number that gameStart reads back.
                row->addChild(button, i, stage);
            }
            if (row->getChildrenCount() == 0) continue;
            row->alignItemsHorizontallyWithPadding(kStageSpacing);
            // With P 50 one row step is 0.85 * 50 + 7 = 49.5. The top row is centred at Y0 + 247.5
            // - 21.25 = Y0 + 226.25 and the fifth at Y0 + 28.25. Rows count down from the top, so
            // a page with few rows leaves its free space at the bottom.
            row->setPosition(engine::Vec2(W / 2 + p * W, Y0 + (0.85f * P + 7) * (5 - r) - 0.85f * P / 2));
            strip->addChild(row, kTagFirstRow, kStagesPerRow * p + r + kTagFirstRow);
        }
    }

    // 5. Arrows beside the heading.
    const float arrowY = factors_.arrowHeightFactor * H - headingBox_.size.height / 2 - 10.5f;
    if (leftArrow) {
        const float wL = leftArrow->getBoundingBox().size.width;
        // The heading shrunk to 216 in a window of 320 starts at 52, so an arrow 30 wide is
        // centred at 52 - 15 - 20 = 17, just the limit of 15 + 2. A narrower heading draws the
        // arrow further in.
        const float x = std::max(headingBox_.getMinX() - wL / 2 - 20, wL / 2 + kArrowEdgeMargin);
        engine::Menu* menu = engine::Menu::create();
        menu->addChild(leftArrow, 0, kTagLeftArrow);
        menu->setPosition(engine::Vec2(x, arrowY));
        addChild(menu, kTagLeftMenu, kTagLeftMenu);
    }
    if (rightArrow) {
        const float wR = rightArrow->getBoundingBox().size.width;
        // The mirror image: the same heading ends at 268, and 268 + 15 + 20 = 303 equals the limit
        // 320 - 15 - 2.
        const float x = std::min(headingBox_.getMaxX() + wR / 2 + 20, W - wR / 2 - kArrowEdgeMargin);
        engine::Menu* menu = engine::Menu::create();
        menu->addChild(rightArrow, 0, kTagRightArrow);
        menu->setPosition(engine::Vec2(x, arrowY));
        addChild(menu, kTagRightMenu, kTagRightMenu);
    }

    // 6.
    setMenuItemVisible();
}

// Pages count from 0: a strip at -640 in a window 320 wide is on page 2. During a slide the result
// is just the nearest page, so it is to be relied on only when the strip rests.
int SelectStageLayer::getCurrentPage() const {
    const engine::Node* strip = getChildByTag(kTagStrip);
    const float W = engine::Director::getInstance()->getWinSize().width;
    if (!strip || W <= 0) return 0;
    // The strip rests on whole pages; rounding keeps a float a hair short of one from counting
    // as the page before.
    return static_cast<int>(std::lround(-strip->getPositionX() / W));
}

// Hides the left arrow on the first page and the right one on the last, so both are hidden when
// there is one page or none. It also enables again what slide has disabled.
void SelectStageLayer::setMenuItemVisible() {
    const int c = getCurrentPage();
    if (auto* left = dynamic_cast<engine::Menu*>(getChildByTag(kTagLeftMenu))) {
        left->setVisible(c > 0);
        if (c > 0) left->setEnabled(true);
    }
    if (auto* right = dynamic_cast<engine::Menu*>(getChildByTag(kTagRightMenu))) {
        const bool more = c < pageCount_ - 1;
        right->setVisible(more);
        right->setEnabled(more);
    }
}

void SelectStageLayer::slide(float dx) {
    // Disabled before the move starts, because a second tap would add another MoveBy to the
    // running one and could carry the strip past its last page.
    for (int tag : {kTagLeftMenu, kTagRightMenu}) {
        if (auto* menu = dynamic_cast<engine::Menu*>(getChildByTag(tag))) menu->setEnabled(false);
    }
    engine::Node* strip = getChildByTag(kTagStrip);
    if (!strip) return;
    // The callback follows the move, so the page is worked out with the strip at rest.
    strip->runAction(engine::Sequence::create(
        engine::EaseExponentialOut::create(engine::MoveBy::create(kSlideSeconds, engine::Vec2(dx, 0))),
        engine::CallFunc::create([this] { setMenuItemVisible(); })));
}

// A negative distance pulls the strip to the left and brings in the next page. Neither this nor
// showOutCourseMenu checks that there is a page to go to; they rely on the arrow being hidden at
// the end.
void SelectStageLayer::showInCourseMenu() { slide(-engine::Director::getInstance()->getWinSize().width); }

void SelectStageLayer::showOutCourseMenu() { slide(engine::Director::getInstance()->getWinSize().width); }

void SelectStageLayer::tapTitle(engine::Ref*) {
    SoundManager::getInstance()->playSound("SE_Button.mp3");
    SceneFlow::goToTitle();
}

void SelectStageLayer::tapRight(engine::Ref*) {
    SoundManager::getInstance()->playSound("SE_Button.mp3");
    showInCourseMenu();
}

void SelectStageLayer::tapLeft(engine::Ref*) {
    SoundManager::getInstance()->playSound("SE_Button.mp3");
    showOutCourseMenu();
}

void SelectStageLayer::gameStart(engine::Ref* sender) {
    SoundManager::getInstance()->playSound("SE_Button.mp3");
    // A sender that is null or not a node starts nothing.
    if (auto* node = dynamic_cast<engine::Node*>(sender)) gameStartWithModeAndStageNumber(mode_, node->getTag(), false);
}

void SelectStageLayer::gameStartWithModeAndStageNumber(GameMode, int stage, bool) { SceneFlow::startPlay(stage); }

}  // namespace pelmora
