// The video bonus offer: its two buttons, the choice of network and the video's outcome.
#include "game/play/movie_layer.h"

#include "engine/base/ref_ptr.h"
#include "engine/base/value.h"
#include "engine/core/director.h"
#include "engine/input/event_custom.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener_custom.h"
#include "engine/nodes/sprite.h"
#include "engine/platform/sdl_message_box.h"
#include "engine/platform/secure_random.h"
#include "engine/ui/menu.h"
#include "engine/ui/menu_item_sprite.h"
#include "game/app/sound_manager.h"
#include "game/bridge/native_callbacks.h"
#include "game/bridge/native_interface.h"
#include "game/play/ending_layer.h"
#include "game/play/game_layer.h"
#include "game/play/game_scene.h"

namespace pelmora {

namespace {

constexpr engine::Color3B kPressedGrey{166, 166, 166};

// Builds a button from one frame used twice, the pressed copy tinted to about 65% brightness (166
// of 255). Two sprites are needed because the tint belongs to the sprite and must not show on the
// normal state. Returns null if either sprite cannot be made.
engine::MenuItemSprite* greyButton(const char* frame, const engine::MenuItem::Callback& callback) {
    engine::Sprite* normal = engine::Sprite::createWithSpriteFrameName(frame);
    engine::Sprite* pressed = engine::Sprite::createWithSpriteFrameName(frame);
    if (!normal || !pressed) return nullptr;
    pressed->setColor(kPressedGrey);
    return engine::MenuItemSprite::create(normal, pressed, callback);
}

void playButtonSound() { SoundManager::getInstance()->playSound("SE_Button.mp3", false, 1.0f, 0.0f, 1.0f); }

}  // namespace

MovieLayer* MovieLayer::create(bool isWin) {
    auto* layer = new MovieLayer();
    if (!layer->init(isWin)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Builds the frame with its two buttons, and fails if any picture is missing. Both layer pointers
// are cleared here, so they have to be set after create().
bool MovieLayer::init(bool isWin) {
    if (!BasePopUpLayer::init()) return false;
    isWin_ = isWin;
    gameLayer_ = nullptr;
    endingLayer_ = nullptr;
    const engine::Size win = engine::Director::getInstance()->getWinSize();

    engine::Sprite* frame = engine::Sprite::createWithSpriteFrameName("main_frame_movie.png");
    if (!frame) return false;
    frame->setPosition(engine::Vec2(win.width / 2.0f, 0.6f * win.height));
    addChild(frame, kTagFrame, kTagFrame);
    const engine::Size box = frame->getBoundingBox().size;

    engine::MenuItemSprite* close = greyButton("main_btn_close.png", [this](engine::Ref* s) { btnClosePressed(s); });
    engine::MenuItemSprite* movie = greyButton("main_btn_movie.png", [this](engine::Ref* s) { btnMoviePressed(s); });
    if (!close || !movie) return false;
    engine::Menu* closeMenu = engine::Menu::create(close);
    // The menus are children of the frame, so positions count from its lower left corner: this one
    // is at the top right corner, the other is centred one button height above the bottom edge.
    closeMenu->setPosition(engine::Vec2(box.width, box.height));
    frame->addChild(closeMenu, kTagCloseMenu, kTagCloseMenu);
    engine::Menu* movieMenu = engine::Menu::create(movie);
    movieMenu->setPosition(engine::Vec2(box.width / 2.0f, movie->getBoundingBox().size.height));
    frame->addChild(movieMenu, kTagMovieMenu, kTagMovieMenu);
    return true;
}

// Finds the button through the tags given in init() and takes the menu's first child. Null if any
// step of that path is absent.
engine::MenuItem* MovieLayer::getCloseButton() const {
    engine::Node* frame = getChildByTag(kTagFrame);
    engine::Node* menu = frame ? frame->getChildByTag(kTagCloseMenu) : nullptr;
    return menu && !menu->getChildren().empty() ? dynamic_cast<engine::MenuItem*>(menu->getChildren().front()) : nullptr;
}

engine::MenuItem* MovieLayer::getMovieButton() const {
    engine::Node* frame = getChildByTag(kTagFrame);
    engine::Node* menu = frame ? frame->getChildByTag(kTagMovieMenu) : nullptr;
    return menu && !menu->getChildren().empty() ? dynamic_cast<engine::MenuItem*>(menu->getChildren().front()) : nullptr;
}

void MovieLayer::btnClosePressed(engine::Ref* sender) {
    if (auto* item = dynamic_cast<engine::MenuItem*>(sender)) {
        if (!item->isEnabled()) return;
        // Disabled at once, so that a second tap cannot end the play twice. A sender that is not a
        // menu item skips this guard.
        item->setEnabled(false);
    }
    playButtonSound();
    // Without a game layer or its scene, the press only makes its sound.
    GameScene* scene = gameLayer_ ? gameLayer_->getGameScene() : nullptr;
    if (scene) scene->gameEnd(isWin_);
}

void MovieLayer::btnMoviePressed(engine::Ref* sender) {
    if (auto* item = dynamic_cast<engine::MenuItem*>(sender)) {
        if (!item->isEnabled()) return;
        item->setEnabled(false);
    }
    playButtonSound();
    SoundManager::getInstance()->pauseBackgroundMusic();
    // The listener is in place before the video is requested, so an outcome announced during the
    // request is not missed.
    auto* listener = engine::EventListenerCustom::create(bridge::kVideoCompletedEvent,
                                                         [this](engine::EventCustom* event) { onVideoCompleted(event); });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    // Set before the request, because an outcome arriving within it clears the flag and must not
    // be overwritten afterwards.
    waiting_ = true;
    // False means that no video was started, so the music paused above is resumed and the player
    // is told.
    if (!showVideoAd()) {
        SoundManager::getInstance()->resumeBackgroundMusic();
        engine::showMessageBox(kUnavailableTitle, kUnavailableMessage);
    }
}

void MovieLayer::onVideoCompleted(engine::EventCustom* event) {
    // Removal from the parent below may drop the last other reference. This one keeps the layer
    // alive until the method returns.
    engine::RefPtr<MovieLayer> keep(this);
    getEventDispatcher()->removeEventListenersForTarget(this);
    waiting_ = false;
    // The event's user data has to point to an engine::Value, as the cast is unchecked. A null
    // event, null data or a false value earns no bonus and leaves the layer on screen.
    const auto* value = event ? static_cast<const engine::Value*>(event->getUserData()) : nullptr;
    if (!value || !value->asBool()) return;
    // The bonus is shown before the layer goes. Without an ending layer it is skipped, and the
    // layer is still removed.
    if (endingLayer_) endingLayer_->showMovieBonus();
    removeFromParentAndCleanup(true);
}

// Picks 0, 1 or 2 with a chance proportional to its weight, or -1 when no weight is positive. With
// weights 50, 30 and 20 the total is 100: random 175 leaves r = 75, which is past the first 50,
// and 75 - 50 = 25 is below 30, giving 1. Random 85 leaves 85 - 50 - 30 = 5, below 20, giving 2.
int MovieLayer::chooseNetwork(int weightA, int weightB, int weightC, unsigned int random) {
    // A negative weight would make the total smaller than a single positive weight, or zero (a
    // division by zero); it is taken as "never".
    const unsigned int a = weightA > 0 ? static_cast<unsigned int>(weightA) : 0u;
    const unsigned int b = weightB > 0 ? static_cast<unsigned int>(weightB) : 0u;
    const unsigned int c = weightC > 0 ? static_cast<unsigned int>(weightC) : 0u;
    // Summed in 64 bits, since three large int weights can exceed the 32-bit range.
    const unsigned long long total = static_cast<unsigned long long>(a) + b + c;
    if (total == 0) return -1;
    const unsigned long long r = random % total;
    if (r < a) return 0;
    // The unsigned subtraction cannot wrap, because the test before it has established r >= a. The
    // next test relies on this one in the same way.
    if (r - a < b) return 1;
    if (r - a - b < c) return 2;
    return 0;
}

// Returns whether a video was requested. A network that is not enabled gets weight 0, which
// chooseNetwork() can never pick.
bool MovieLayer::showVideoAd() {
    const int a = bridge::getIncentiveRate_AC();
    const int b = bridge::isEnableShowUnityAd() ? bridge::getIncentiveRate_UA() : 0;
    const int c = bridge::isEnableShowMaio() ? bridge::getIncentiveRate_MA() : 0;
    switch (chooseNetwork(a, b, c, engine::secureRandom32())) {
        case -1: return false;
        case 1: return bridge::showVideoUnityAd();
        case 2: return bridge::showVideoAdMaio();
        // Choice 0 lands here. This call's outcome is not examined, so it counts as started,
        // unlike the other two, which report their own success.
        default: bridge::showVideoAdColony(); return true;
    }
}

}  // namespace pelmora
