// The pause screen and its loading form.
#include "game/screens/pause_layer.h"

#include "engine/actions/call_func.h"
#include "engine/actions/delay_time.h"
#include "engine/actions/move_to.h"
#include "engine/actions/sequence.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/core/layer_color.h"
#include "engine/nodes/sprite.h"
#include "engine/ui/menu.h"
#include "engine/ui/menu_item_sprite.h"
#include "game/app/game_types.h"
#include "game/app/random_helper.h"
#include "game/bridge/native_interface.h"
#include "game/screens/menu_item_sprite_frame.h"
#include "game/screens/meter_sprite.h"
#include "game/screens/pause_delegate.h"

namespace pelmora {

namespace {

// Dims the window and builds one of two forms over it, picked by the loading flag. The constructor
// loads the sprite sheet first, because the pictures are then looked up by frame name. In the
// pause form the handlers tell the delegate and, for going back to the game or the title, close
// the layer. In the loading form actions move an invisible driver node, the scheduled meterUpdate
// copies its y into the meter, and prepareDone ends the copying and enables the start button.
constexpr float kButtonGap = 15.0f;
constexpr float kAppsGap = 10.0f;
constexpr float kHeadingGap = 40.0f;  // between the buttons' top and the caption's bottom
constexpr const char* kMeterKey = "meterUpdate";

// Null when the item cannot be made; buildPause checks all three buttons before it uses one.
MenuItemSpriteFrame* greyButton(const char* frame, int tag, const engine::MenuItem::Callback& callback) {
    MenuItemSpriteFrame* item = MenuItemSpriteFrame::createGreyWhenPressed(frame, callback);
    if (!item) return nullptr;
    item->setTag(tag);
    return item;
}

}  // namespace

PauseLayer::PauseLayer() { engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet); }

PauseLayer* PauseLayer::create(PauseDelegate* delegate, bool loading) {
    auto* layer = new PauseLayer();
    if (!layer->init(delegate, loading)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Fails only when the base layer does. A missing picture or button leaves a gap in the form, but
// the result is still true.
bool PauseLayer::init(PauseDelegate* delegate, bool loading) {
    if (!ModalLayer::init()) return false;
    delegate_ = delegate;
    loading_ = loading;
    engine::Director* director = engine::Director::getInstance();
    const engine::Size win = director->getWinSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    // The visible area need not start at 0, so its origin counts too: origin 10 and width 300 give
    // a centre of 160.
    const float centreX = origin.x + visible.width / 2;

    engine::LayerColor* dim =
        engine::LayerColor::create(engine::Color4B(0, 0, 0, loading ? kLoadingDim : kPauseDim), win.width, win.height);
    if (dim) addChild(dim, kTagDim, kTagDim);
    // Never shown: the buttons are placed by it.
    if (engine::Sprite* placeholder = engine::Sprite::createWithSpriteFrameName("main_pause.png")) {
        placeholder->setPosition(engine::Vec2(centreX, 0.3f * win.height));
        placeholder->setOpacity(0);
        addChild(placeholder, kTagPlaceholder, kTagPlaceholder);
    }
    // Both forms take their position from the placeholder, so it is added before either is built.
    if (loading) {
        buildLoading();
    } else {
        buildPause();
    }
    return true;
}

void PauseLayer::buildPause() {
    const engine::Node* placeholder = getChildByTag(kTagPlaceholder);
    const engine::Vec2 at = placeholder ? placeholder->getPosition() : engine::Vec2::ZERO;
    MenuItemSpriteFrame* backGame =
        greyButton("main_btn_backgame.png", kTagBackGame, [this](engine::Ref* s) { restartTouched(s); });
    MenuItemSpriteFrame* backTitle =
        greyButton("main_btn_backtitle.png", kTagBackTitle, [this](engine::Ref* s) { titleTouched(s); });
    MenuItemSpriteFrame* moreApps =
        greyButton("main_btn_tamelo.png", kTagMoreApps, [this](engine::Ref* s) { moreAppsTouched(s); });
    // All or nothing: with one button missing no menu is added, and getMenu returns null.
    if (!backGame || !backTitle || !moreApps) return;

    engine::Menu* menu = engine::Menu::create(backGame, backTitle);
    menu->alignItemsHorizontallyWithPadding(kButtonGap);
    menu->setPosition(at);
    addChild(menu, kTagMenu, kTagMenu);

    engine::Menu* apps = engine::Menu::create(moreApps);
    // One button height plus the gap below the first row's centre. With the row at 144 and buttons
    // 50 high this is 144 - 50 - 10 = 84, which leaves 10 free between the two rows.
    apps->setPosition(engine::Vec2(menu->getPositionX(),
                                   menu->getPositionY() - moreApps->getBoundingBox().size.height - kAppsGap));
    addChild(apps, kTagAppsMenu, kTagAppsMenu);

    // The placeholder stays invisible; a shown copy of its caption tells the player the play is
    // paused, above the buttons rather than over the course's upper half left empty.
    if (engine::Sprite* heading = engine::Sprite::createWithSpriteFrameName("main_pause.png")) {
        // With the row at 144 and buttons 50 high, their top is 169. A caption 20 high is then
        // centred at 169 + 40 + 10 = 219, so its lower edge is 40 above the buttons.
        const float buttonsTop = at.y + backGame->getBoundingBox().size.height / 2;
        heading->setPosition(engine::Vec2(at.x, buttonsTop + kHeadingGap + heading->getContentSize().height / 2));
        addChild(heading, kTagHeading, kTagHeading);
    }
}

void PauseLayer::buildLoading() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Node* placeholder = getChildByTag(kTagPlaceholder);
    // The fallback is the height the placeholder would have had, so the loading form keeps its
    // place without it.
    const float y = placeholder ? placeholder->getPositionY() : 0.3f * win.height;

    if (MeterSprite* meter = MeterSprite::create("loading_gage_empty.png", "loading_gage_full.png")) {
        // A new meter is full, so it is emptied before the first update reaches it.
        meter->setPercentage(0.0f);
        meter->setPosition(engine::Vec2(origin.x + visible.width / 2, y));
        addChild(meter, kTagMeter, kTagMeter);
    }

    // Each state needs a sprite of its own, although the frame is the same: the colours differ,
    // and a node can have only one parent.
    engine::Sprite* normal = engine::Sprite::createWithSpriteFrameName("loading_btn_gamestart.png");
    engine::Sprite* pressed = engine::Sprite::createWithSpriteFrameName("loading_btn_gamestart.png");
    engine::Sprite* disabled = engine::Sprite::createWithSpriteFrameName("loading_btn_gamestart.png");
    if (normal && pressed && disabled) {
        pressed->setColor(MenuItemSpriteFrame::kPressedGrey);
        disabled->setColor(MenuItemSpriteFrame::kPressedGrey);
        engine::MenuItemSprite* start =
            engine::MenuItemSprite::create(normal, pressed, disabled, [this](engine::Ref* s) { playTouched(s); });
        start->setTag(kTagStartButton);
        // Stays disabled until prepareDone finds it again through kTagStartMenu and
        // kTagStartButton.
        start->setEnabled(false);
        const engine::Size button = start->getContentSize();
        engine::Menu* menu = engine::Menu::create(start);
        // Keeps 0.05 of the button's width free at the right edge: in a window 320 wide a button
        // of 100 is centred at 265 and reaches from 215 to 315.
        menu->setPosition(engine::Vec2(win.width - 0.55f * button.width, y - 1.3f * button.height));
        addChild(menu, kTagStartMenu, kTagStartMenu);
        if (engine::Sprite* text = engine::Sprite::createWithSpriteFrameName("loading_text.png")) {
            // Centres the text in the space left of the button: with the same numbers (320 - 105)
            // / 2 = 107.5, halfway between 0 and the button's left edge at 215.
            text->setPosition(engine::Vec2((win.width - 1.05f * button.width) / 2, y - 1.3f * button.height));
            addChild(text, kTagLoadingText, kTagLoadingText);
        }
    }

    // prepareDone stops this callback by the same key. Until startMeterAnim has added the driver,
    // meterUpdate does nothing.
    schedule([this](float dt) { meterUpdate(dt); }, kMeterKey);
    startMeterAnim();
}

// Null in the loading form, whose menu has the tag kTagStartMenu instead.
engine::Menu* PauseLayer::getMenu() const { return dynamic_cast<engine::Menu*>(getChildByTag(kTagMenu)); }

void PauseLayer::restartTouched(engine::Ref* sender) {
    bridge::onSceneEnter(static_cast<int>(GameSceneCode::Game));
    if (delegate_) delegate_->restartTouched();
    // Comes last because it takes this layer out of its parent, after which the layer may be gone.
    menuCloseCallBack(sender);
}

void PauseLayer::titleTouched(engine::Ref* sender) {
    // Once only: the layer goes away below, but a second tap could come before that.
    if (auto* item = dynamic_cast<engine::MenuItem*>(sender)) item->setEnabled(false);
    bridge::onSceneEnter(static_cast<int>(GameSceneCode::Title));
    // Keep the layer alive through the delegate's scene change and the close below.
    engine::RefPtr<PauseLayer> keep(this);
    if (delegate_) delegate_->titleTouched();
    bridge::showInterstitialAdEveryTime();
    menuCloseCallBack(sender);
}

// Neither this nor playTouched closes the layer; what happens next is up to the delegate.
void PauseLayer::moreAppsTouched(engine::Ref*) {
    if (delegate_) delegate_->moreAppsTouched();
}

void PauseLayer::playTouched(engine::Ref*) {
    if (delegate_) delegate_->playTouched();
}

// MoveTo changes a position smoothly over time, so the driver's y can serve as an animated
// percentage. Without a driver the meter stays at 0 and prepareDone is not reached from here.
void PauseLayer::startMeterAnim() {
    engine::Layer* driver = engine::Layer::create();
    if (!driver) return;
    driver->setVisible(false);
    driver->setPosition(engine::Vec2::ZERO);
    addChild(driver, kTagMeterDriver, kTagMeterDriver);

    const float total = RandomHelper::getRandInt(40, 50) * 0.1f;
    // The m values weigh the three moves and the d values the three waits, and each gets its share
    // of the total, so the parts add up to it whatever is drawn. With m 10, 30, 10 and d 10, 10,
    // 30 the sum is 100; of 4.5 seconds the first wait takes 0.45 and the second move 1.35.
    const int m1 = RandomHelper::getRandInt(5, 20);
    const int m2 = RandomHelper::getRandInt(20, 40);
    const int m3 = RandomHelper::getRandInt(5, 20);
    const int d1 = RandomHelper::getRandInt(5, 20);
    const int d2 = RandomHelper::getRandInt(5, 20);
    const int d3 = RandomHelper::getRandInt(20, 40);
    const float weights = static_cast<float>(m1 + m2 + m3 + d1 + d2 + d3);
    // These split the way from 0 to 100 into three stretches. With 50, 50 and 25 the sum is 125,
    // so the stops are at 40 and 80 and the last stretch covers the remaining 20.
    const int p1 = RandomHelper::getRandInt(40, 60);
    const int p2 = RandomHelper::getRandInt(40, 60);
    const int p3 = RandomHelper::getRandInt(20, 30);
    const float marks = static_cast<float>(p1 + p2 + p3);
    meterSeconds_ = total;
    firstStop_ = 100.0f * p1 / marks;
    secondStop_ = 100.0f * (p1 + p2) / marks;

    // Waits and moves alternate, so the meter seems to stall and go on. Only y matters to
    // meterUpdate. The call to prepareDone stands last so that the button is enabled after the
    // final move has reached 100.
    driver->runAction(engine::Sequence::create(
        engine::DelayTime::create(total * d1 / weights),
        engine::MoveTo::create(total * m1 / weights, engine::Vec2(0.0f, firstStop_)),
        engine::DelayTime::create(total * d2 / weights),
        engine::MoveTo::create(total * m2 / weights, engine::Vec2(0.0f, secondStop_)),
        engine::DelayTime::create(total * d3 / weights),
        engine::MoveTo::create(total * m3 / weights, engine::Vec2(0.7f, 100.0f)),
        engine::CallFunc::create([this] { prepareDone(); })));
}

void PauseLayer::meterUpdate(float) {
    auto* meter = dynamic_cast<MeterSprite*>(getChildByTag(kTagMeter));
    const engine::Node* driver = getChildByTag(kTagMeterDriver);
    if (meter && driver) meter->setPercentage(driver->getPositionY());
}

void PauseLayer::prepareDone() {
    // The copying stops first, then the meter is set to 100 directly, so the end value does not
    // depend on one more update after the last move.
    unschedule(kMeterKey);
    if (auto* meter = dynamic_cast<MeterSprite*>(getChildByTag(kTagMeter))) meter->setPercentage(100.0f);
    // The button is a child of its menu and not of this layer, hence the search in two steps.
    if (engine::Node* menu = getChildByTag(kTagStartMenu)) {
        if (auto* start = dynamic_cast<engine::MenuItem*>(menu->getChildByTag(kTagStartButton))) start->setEnabled(true);
    }
    if (engine::Node* text = getChildByTag(kTagLoadingText)) text->setVisible(false);
}

}  // namespace pelmora
