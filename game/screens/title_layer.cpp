// The title screen: layout, entering steps, the "new" badge and the button handlers.
#include "game/screens/title_layer.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "engine/actions/repeat_forever.h"
#include "engine/actions/scale_to.h"
#include "engine/actions/sequence.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/core/director.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/ui/menu.h"
#include "engine/ui/menu_item_sprite.h"
#include "engine/ui/menu_item_toggle.h"
#include "game/app/common_function.h"
#include "game/app/game_view_helper.h"
#include "game/app/sound_manager.h"
#include "game/bridge/native_interface.h"
#include "game/save/private_user_default.h"
#include "game/screens/help_layer.h"
#include "game/screens/menu_item_sprite_frame.h"
#include "game/screens/scene_flow.h"

namespace pelmora {

namespace {

// Builds the title from sheet frames held by a member, then keeps it current as the scene runs.
// Creation lays out the portrait nodes under fixed tags; later steps find them again by tag and
// mostly pass over those that were not built. Entering fills the stage label and starts the music,
// and the end of the transition adds the badge. Button handlers play a sound or switch it, then
// pass the work to the host bridge, the scene flow or the stored preferences.
constexpr float kLogoPulseSeconds = 0.8f;
constexpr float kButtonSpacing = 20.0f;
constexpr float kIconSpacing = 10.0f;
constexpr float kLabelFontSize = 17.0f;

// Wall-clock time in whole seconds. The badge check and the stored visit both use it, so the two
// can be subtracted directly.
long long nowSeconds() { return static_cast<long long>(std::time(nullptr)); }

}  // namespace

TitleLayer::TitleLayer() = default;

TitleLayer::~TitleLayer() = default;

// An object whose init fails is deleted by hand, because it has not been handed to autorelease
// yet. After autorelease the caller must not delete it.
TitleLayer* TitleLayer::create() {
    auto* title = new TitleLayer();
    if (!title->init()) {
        delete title;
        return nullptr;
    }
    title->autorelease();
    return title;
}

// The title is itself a scene, so no wrapping scene is made; the result is null when init fails.
engine::Scene* TitleLayer::scene() { return create(); }

// Size, centre and orientation are set before the layout runs, because the layout and later the
// badge read them. The sheet hold is a member and so already constructed, which lets the layout
// ask for sprites by frame name.
bool TitleLayer::init() {
    if (!engine::Scene::init()) return false;
    windowSize_ = engine::Director::getInstance()->getWinSize();
    centre_ = engine::Vec2(windowSize_.width / 2, windowSize_.height / 2);
    portrait_ = GameViewHelper::isOrientationPortrait();
    if (portrait_) {
        initPortraitLayout();
    } else {
        initLandscapeLayout();
    }
    return true;
}

void TitleLayer::initPortraitLayout() {
    const float W = windowSize_.width;
    const float H = windowSize_.height;
    const engine::Vec2 bgScale = GameViewHelper::getBGScaleRate();
    // Shrinks the start, ranking and app buttons to nine tenths on a wide portrait screen; the
    // icon row is not scaled by it.
    const float k = GameViewHelper::isAspectRatioWidePortrait() ? 0.9f : 1.0f;

    // 1-2. The sky and hills stretch over the window; 3. the emblem keeps its size.
    for (int tag : {kTagBack1, kTagBack2}) {
        const std::string frame = tag == kTagBack1 ? "title_back_1.png" : "title_back_2.png";
        if (engine::Sprite* back = engine::Sprite::createWithSpriteFrameName(frame)) {
            back->setScale(bgScale.x, bgScale.y);
            back->setPosition(centre_);
            addChild(back, tag, tag);
        }
    }
    if (engine::Sprite* emblem = engine::Sprite::createWithSpriteFrameName("title_back_3.png")) {
        emblem->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        emblem->setPosition(centre_);
        addChild(emblem, kTagBack3, kTagBack3);
    }

    // 3. The logo breathes forever.
    if (engine::Sprite* logo = engine::Sprite::createWithSpriteFrameName("title_title.png")) {
        logo->setPosition(engine::Vec2(0.5f * W, 0.55f * H));
        // The resting scale is read before the action starts, so each breath returns to it. From
        // scale 1 the logo shrinks to 0.95 across and 0.9 high in 0.8 seconds, then grows back in
        // another 0.8, making a cycle of 1.6 seconds.
        const float ax = logo->getScaleX();
        const float ay = logo->getScaleY();
        const float a = logo->getScale();
        logo->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::ScaleTo::create(kLogoPulseSeconds, 0.95f * ax, 0.9f * ay),
                                     engine::ScaleTo::create(kLogoPulseSeconds, a))));
        addChild(logo, kTagLogo, kTagLogo);
    }

    // 4. Start and world ranking.
    MenuItemSpriteFrame* start =
        MenuItemSpriteFrame::createGreyWhenPressed("title_btn_start.png",
                                                   [this](engine::Ref* sender) { startTouched(sender); });
    MenuItemSpriteFrame* ranking =
        MenuItemSpriteFrame::createGreyWhenPressed("title_btn_worldranking.png",
                                                   [this](engine::Ref* sender) { rankingTouched(sender); });
    // The two buttons stand or fall together: if either frame is missing, the whole menu is left
    // out rather than shown with a gap.
    if (start && ranking) {
        start->setScale(k);
        ranking->setScale(k);
        engine::Menu* menu = engine::Menu::create();
        menu->addChild(start, 0, kTagStart);
        menu->addChild(ranking, 1, kTagRanking);
        menu->alignItemsHorizontallyWithPadding(kButtonSpacing);
        menu->setPosition(engine::Vec2(0.5f * W, 0.3f * H));
        addChild(menu, kTagMainMenu, kTagMainMenu);
    }

    // 5. More apps (an image file, not a sheet frame) and the maker's apps.
    engine::Sprite* moreNormal = engine::Sprite::create("title_btn_moreapps.png");
    engine::Sprite* morePressed = engine::Sprite::create("title_btn_moreapps.png");
    MenuItemSpriteFrame* tamelo =
        MenuItemSpriteFrame::createGreyWhenPressed("title_btn_tamelo.png",
                                                   [this](engine::Ref* sender) { tameloMoreAppsTouched(sender); });
    if (moreNormal && morePressed && tamelo) {
        morePressed->setColor(MenuItemSpriteFrame::kPressedGrey);
        engine::MenuItemSprite* more = engine::MenuItemSprite::create(
            moreNormal, morePressed, nullptr, [this](engine::Ref* sender) { moreAppsTouched(sender); });
        more->setScale(k);
        tamelo->setScale(k);
        engine::Menu* menu = engine::Menu::create();
        menu->addChild(more, 0, kTagMoreApps);
        menu->addChild(tamelo, 1, kTagTameloApps);
        menu->alignItemsHorizontallyWithPadding(kButtonSpacing);
        menu->setPosition(engine::Vec2(0.5f * W, 0.17f * H));
        addChild(menu, kTagAppsMenu, kTagAppsMenu);
    }

    // 6-7. The icon row along the top-left edge.
    MenuItemSpriteFrame* speakerOn = MenuItemSpriteFrame::create("title_icon_speaker_on.png", "", "");
    MenuItemSpriteFrame* speakerOff = MenuItemSpriteFrame::create("title_icon_speaker_off.png", "", "");
    MenuItemSpriteFrame* twitter =
        MenuItemSpriteFrame::createGreyWhenPressed("title_icon_twitter.png",
                                                   [this](engine::Ref* sender) { twitterTouched(sender); });
    MenuItemSpriteFrame* help = MenuItemSpriteFrame::createGreyWhenPressed(
        "title_icon_help.png", [this](engine::Ref* sender) { helpTouched(sender); });
    float iconRowY = H;
    if (speakerOn && speakerOff && twitter && help) {
        // The order of the two items matters: index 0 is the speaker on and index 1 the speaker
        // off, and soundTouched reads the index with that meaning.
        engine::MenuItemToggle* sound = engine::MenuItemToggle::createWithCallback(
            [this](engine::Ref* sender) { soundTouched(sender); }, speakerOn, speakerOff);
        SoundManager* sm = SoundManager::getInstance();
        // The speaker shows on only when effects and music are both enabled; with just one of them
        // enabled it starts as off.
        sound->setSelectedIndex(sm->isSoundEnabled() && sm->isBackgroundMusicEnabled() ? 0 : 1);
        engine::Menu* icons = engine::Menu::create();
        icons->addChild(sound, 0, kTagSound);
        icons->addChild(twitter, 1, kTagTwitter);
        icons->addChild(help, 2, kTagHelp);
        icons->alignItemsHorizontallyWithPadding(kIconSpacing);
        const engine::Size box = sound->getBoundingBox().size;
        const float n = static_cast<float>(icons->getChildrenCount());
        // Half the row's width plus one spacing, taking the sound icon's width for every icon.
        // With icons 40 wide and three of them, the row is (40 + 10) × 3 - 10 = 140 wide, so x is
        // 70 + 10 = 80 and a margin of 10 remains at the left.
        const float x = ((box.width + kIconSpacing) * n - kIconSpacing) / 2 + kIconSpacing;
        // The row sits closer to the top on a wide portrait screen. With H = 480 and a box 40
        // high, the centre is at 430 there and at 400 otherwise.
        iconRowY = GameViewHelper::isAspectRatioWidePortrait() ? H - box.height / 2 - 30 : H - box.height / 2 - 60;
        icons->setPosition(engine::Vec2(x, iconRowY));
        addChild(icons, kTagIconMenu, kTagIconMenu);
    }

    // 8-9. The progress label, right-aligned level with the icon row.
    labelPosition_ = engine::Vec2(W - 10, iconRowY + 10);
    char text[32];
    // A placeholder only: onEnter replaces it with the stage text.
    std::snprintf(text, sizeof text, "best 0%s", "pts");
    if (engine::Label* label = engine::Label::createWithTTF(text, kFontList[kFontTTF], kLabelFontSize)) {
        label->setColor(engine::Color3B::BLACK);
        // Anchored at its right edge, so a longer text grows to the left and stays 10 short of the
        // window's edge.
        label->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
        label->setPosition(labelPosition_);
        addChild(label, kTagBestLabel, kTagBestLabel);
    }
}

// The unlocked stage is the next one to clear, so the label shows the one before it: 8 gives 7 and
// 2 gives 1. Stage 1 has none before it and stays 1.
int TitleLayer::stageShownFor(int unlockedStage) { return unlockedStage > 1 ? unlockedStage - 1 : unlockedStage; }

// The stored stage is read here rather than in the layout, so the label is filled afresh on each
// entry.
void TitleLayer::onEnter() {
    engine::Scene::onEnter();
    bridge::onSceneEnter(static_cast<int>(GameSceneCode::Title));
    // Landscape builds no label: there is then nothing to fill.
    if (engine::Label* label = getBestLabel()) {
        char text[32];
        std::snprintf(text, sizeof text, "stage %d", stageShownFor(PrivateUserDefault::getUnlockedStage()));
        label->setString(text);
    }
    allUpperIconMenuVisible(bridge::getIsNeedToDisplay());
    SoundManager::getInstance()->playBackgroundMusic("BGM_Title.mp3", true);
}

// The badge waits for the end of the transition. This step can come again on the same title, which
// is why setNewBadge checks for a badge already there.
void TitleLayer::onEnterTransitionDidFinish() {
    engine::Scene::onEnterTransitionDidFinish();
    setNewBadge();
    allUpperIconMenuVisible(bridge::getIsNeedToDisplay());
}

void TitleLayer::onExit() { engine::Scene::onExit(); }

engine::Label* TitleLayer::getBestLabel() const { return dynamic_cast<engine::Label*>(getChildByTag(kTagBestLabel)); }

void TitleLayer::gameStart(GameMode) { SceneFlow::goToSelectStage(); }

void TitleLayer::allUpperIconMenuVisible(bool show) {
    if (!show) return;
    engine::Node* icons = getChildByTag(kTagIconMenu);
    if (!icons) return;
    for (engine::Node* item : icons->getChildren()) {
        if (!item->isVisible()) item->setVisible(true);
    }
}

// Due when the list was last opened before the release, or more than kBadgeSeconds ago. With a
// release at 1000 and a visit at 900 it is due at once. With a visit at 2000 it is not due at
// 865999, where 863999 seconds have passed, but is due at 866000, a full ten days after the visit.
bool TitleLayer::isBadgeDue(long long releaseDate, long long lastView, long long now) {
    return lastView < releaseDate || now - lastView > kBadgeSeconds;
}

// Hangs the badge on the corner of the maker's-apps button. It only ever adds one;
// tameloMoreAppsTouched takes it away. A menu, button or frame that is not there ends the step
// quietly, as in landscape, where no menu is built.
void TitleLayer::setNewBadge() {
    const long long release = static_cast<long long>(CommonFunction::getEntryReleaseDate());
    const long long lastView = PrivateUserDefault::getLastViewDateMoreApps();
    if (!isBadgeDue(release, lastView, nowSeconds())) return;
    if (getChildByTag(kTagNewBadge)) return;  // already shown on this visit
    engine::Node* menu = getChildByTag(portrait_ ? kTagAppsMenu : kTagMainMenu);
    if (!menu) return;
    engine::Node* item = menu->getChildByTag(kTagTameloApps);
    if (!item) return;
    engine::Sprite* badge = engine::Sprite::createWithSpriteFrameName("title_new.png");
    if (!badge) return;
    const engine::Rect box = item->getBoundingBox();
    const float b = badge->getBoundingBox().size.width;
    // The item's box is relative to its menu while the badge is a child of the title, so the
    // menu's position is added. With the menu at (160, 80), a box reaching to (120, 25) and a
    // badge 40 wide, the badge goes to (160 + 120 - 10, 80 + 25) = (270, 105).
    badge->setPosition(menu->getPosition() + engine::Vec2(box.getMaxX() - b * 0.25f, box.getMaxY()));
    addChild(badge, kTagNewBadge, kTagNewBadge);
}

void TitleLayer::startTouched(engine::Ref*) {
    SoundManager::getInstance()->playSound("SE_Button.mp3");
    bridge::reportFlurryWithEvent("T_GAME_START");
    gameStart(GameMode::Normal);
}

void TitleLayer::rankingTouched(engine::Ref*) {
    SoundManager::getInstance()->playSound("SE_Enter.mp3");
    bridge::rankingShowLeaderBoard(1);
    bridge::reportFlurryWithEvent("T_WORLD_RANKING");
    bridge::showInterstitialAdEveryTime();
}

void TitleLayer::moreAppsTouched(engine::Ref*) {
    SoundManager::getInstance()->playSound("SE_Button.mp3");
    bridge::showWallAd();
    bridge::reportFlurryWithEvent("T_RECOMMEND_BUTTON");
}

void TitleLayer::tameloMoreAppsTouched(engine::Ref*) {
    SoundManager::getInstance()->playSound("SE_Button.mp3");
    bridge::launchWebView("tamelo_appinfo");
    // Storing the visit restarts the badge's waiting time; a release dated after this visit makes
    // it due sooner.
    PrivateUserDefault::setLastViewDateMoreApps(static_cast<int>(nowSeconds()));
    // Removed here because the stored date alone would not take down a badge already on screen.
    if (getChildByTag(kTagNewBadge)) removeChildByTag(kTagNewBadge);
    bridge::reportFlurryWithEvent("T_TAMELO_APPS");
}

// The toggle's index is taken as the state now wanted. Effects and music are switched together, so
// a tap also ends a mixed setting.
void TitleLayer::soundTouched(engine::Ref*) {
    engine::Node* icons = getChildByTag(kTagIconMenu);
    auto* toggle = icons ? dynamic_cast<engine::MenuItemToggle*>(icons->getChildByTag(kTagSound)) : nullptr;
    if (!toggle) return;
    SoundManager* sm = SoundManager::getInstance();
    if (toggle->getSelectedIndex() == 0) {
        // Both switches are set before the music is asked for, so the request is made with sound
        // already enabled.
        sm->setSoundEnable(true);
        sm->setBackgroundMusicEnable(true);
        sm->playBackgroundMusic("BGM_Title.mp3", true);
        bridge::reportFlurryWithEvent("T_SOUND_ON");
    } else {
        sm->setSoundEnable(false);
        sm->setBackgroundMusicEnable(false);
        sm->stopBackgroundMusic();
        bridge::reportFlurryWithEvent("T_SOUND_OFF");
    }
}

std::string TitleLayer::getShareText() {
    char text[512];
    // The parts are joined in order: the message, the tags on a new line, then the store link. A
    // result longer than 511 bytes is cut to fit the buffer.
    std::snprintf(text, sizeof text, "%s%s%s", "ペルモラ号♪ぶつからずにゴールまでうまく運べるかな？",
                  "\n#タメロ #Tamelo #ペルモラ", SceneFlow::getStoreLink().c_str());
    return text;
}

void TitleLayer::twitterTouched(engine::Ref*) {
    SoundManager::getInstance()->playSound("SE_Button.mp3");
    bridge::reportFlurryWithEvent("T_TWITTER");
    bridge::launchTwitterWithMessage(getShareText());
}

void TitleLayer::helpTouched(engine::Ref*) {
    SoundManager::getInstance()->playSound("SE_Button.mp3");
    bridge::reportFlurryWithEvent("T_HELP");
    // The help is laid over the title as a child, not run as a scene of its own. Its tag is the
    // highest here, and as the z-order equals the tag, it is drawn above the rest.
    if (HelpLayer* help = HelpLayer::create()) addChild(help, kTagHelpLayer, kTagHelpLayer);
    allUpperIconMenuVisible(bridge::getIsNeedToDisplay());
}

}  // namespace pelmora
