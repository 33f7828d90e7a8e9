// The play scene: HUD, hint, start, item indicators, pause, and the end of a play.
#include "game/play/game_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/core/layer_color.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/ui/menu.h"
#include "game/app/game_view_helper.h"
#include "game/app/sound_manager.h"
#include "game/bridge/native_interface.h"
#include "game/ghost/ghost_runner.h"
#include "game/ghost/ghost_split_label.h"
#include "game/play/ending_layer.h"
#include "game/play/game_layer.h"
#include "game/play/game_world.h"
#include "game/play/input_layer.h"
#include "game/play/joy_stick_layer.h"
#include "game/play/player_sprite.h"
#include "game/save/private_user_default.h"
#include "game/save/user_data_manager.h"
#include "game/screens/choose_item_layer.h"
#include "game/screens/clear_layer.h"
#include "game/screens/menu_item_sprite_frame.h"
#include "game/screens/pause_layer.h"
#include "game/screens/scene_flow.h"
#include "game/screens/stage_manager.h"
#include "game/screens/title_layer.h"

namespace pelmora {

namespace {

// Carries a play from its first frame to the result screen. initWithGameMode() builds the HUD and
// the game layer, gameTapStart() may show the hint first, and gameStart() adds the joystick and
// opens the item selection. The game layer then reports the time each step and calls
// recordResult() when the world is over; gameEnd() and the delayed gameClear() close the play. The
// parts are children found by tag, so a missing one reads as null. isGameOver_ keeps late calls
// from ending a play twice.
constexpr engine::Color3B kPressedGrey{166, 166, 166};
constexpr const char* kDidShowHelpKey = "did_show_help";
constexpr const char* kActionSpeedKey = "item_action_speed";
constexpr const char* kGameTapStartKey = "game_tap_start";
constexpr int kResultActionTag = 0x504C4159;  // the delayed result screen

void playButtonSound() { SoundManager::getInstance()->playSound("SE_Button.mp3", false, 1.0f, 0.0f, 1.0f); }

// The switch has no default, so a compiler can warn when a new status lacks a name. The names go
// into the run report.
const char* worldStatusName(WorldStatus status) {
    switch (status) {
        case WorldStatus::Waiting: return "Waiting";
        case WorldStatus::Playing: return "Playing";
        case WorldStatus::Failed: return "Failed";
        case WorldStatus::GoalRun: return "GoalRun";
        case WorldStatus::Cleared: return "Cleared";
    }
    return "?";
}

}  // namespace

// Null when a HUD picture is missing or the stage's map cannot be built, so the caller must be
// ready to stay where it is.
GameScene* GameScene::createWithGameMode(GameMode mode, int stage) {
    auto* scene = new GameScene();
    if (!scene->initWithGameMode(mode, stage)) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

GameScene* GameScene::sceneWithGameMode(GameMode mode, int stage) { return createWithGameMode(mode, stage); }

// What is handed over is a function, not a scene, so a new play is built at each call. It passes
// on the null of a play that could not be made.
void GameScene::registerPlayScene() {
    SceneFlow::setPlaySceneFactory(
        [](GameMode mode, int stage) -> engine::Scene* { return GameScene::createWithGameMode(mode, stage); });
}

bool GameScene::initWithGameMode(GameMode mode, int stage) {
    if (!engine::Scene::init()) return false;
    gameMode_ = mode;
    stage_ = stage;
    // While the play runs this holds the seconds shown on the clock; gameClear() puts the points
    // here for the result screen.
    score_ = 0.0f;
    isGameStart_ = false;
    isGameOver_ = false;

    // The HUD comes before the game layer, so a missing picture fails the scene before any map is
    // read. It needs stage_ for its label.
    if (!buildHud()) return false;

    GameLayer* layer = GameLayer::create(stage);
    if (!layer) return false;
    addChild(layer, kTagGameLayer, kTagGameLayer);

    // At the next frame, once the scene is on the screen.
    runAction(engine::CallFunc::create([this] { gameTapStart(); }));
    return true;
}

// The other parts are placed from the box of the time frame, so that has to be made and positioned
// first. Stage 7 reads STAGE07.
bool GameScene::buildHud() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();

    engine::Sprite* timeFrame = engine::Sprite::createWithSpriteFrameName("main_frame_time.png");
    if (!timeFrame) return false;
    timeFrame->setAnchorPoint(engine::Vec2::ANCHOR_TOP_RIGHT);
    timeFrame->setPosition(engine::Vec2(win.width - 10.0f, win.height - 5.0f));
    addChild(timeFrame, kTagTimeFrame, kTagTimeFrame);
    const engine::Rect frame = timeFrame->getBoundingBox();

    char text[16];
    std::snprintf(text, sizeof text, "STAGE%02d", stage_);
    engine::Label* stageLabel = engine::Label::createWithBMFont("fonts/main_font_stage-export.fnt", text);
    if (!stageLabel) return false;
    stageLabel->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    stageLabel->setPosition(engine::Vec2(frame.getMidX(), frame.getMaxY() - 2.0f));
    addChild(stageLabel, kTagStageLabel, kTagStageLabel);

    engine::Label* timeLabel = engine::Label::createWithBMFont("fonts/main_font_time-export.fnt", "00.00");
    if (!timeLabel) return false;
    timeLabel->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_RIGHT);
    timeLabel->setPosition(engine::Vec2(win.width - 20.0f, frame.getMidY() + 2.0f));
    timeLabel->setScale(0.8f);
    addChild(timeLabel, kTagTimeLabel, kTagTimeLabel);

    MenuItemSpriteFrame* pause =
        MenuItemSpriteFrame::create("main_frame_pause.png", "main_frame_pause.png", this, &GameScene::pauseTouched);
    if (!pause) return false;
    pause->setSelectedColor(kPressedGrey);
    engine::Menu* pauseMenu = engine::Menu::create(pause);
    pauseMenu->setPosition(engine::Vec2(30.0f, frame.getMidY()));
    // Off until gameStart(), so a play cannot be paused from the hint.
    pauseMenu->setEnabled(false);
    addChild(pauseMenu, kTagPauseMenu, kTagPauseMenu);

    // Seen from the gap being filled, not from the screen: left is the left edge of the time frame
    // and right the right edge of the pause button, each with 5 points of air. Left is therefore
    // the larger x.
    const float left = frame.getMinX() - 5.0f;
    const float right = pauseMenu->getPositionX() + pause->getContentSize().width / 2.0f + 5.0f;
    buildItemIndicators(frame.getMidY(), left, right);
    // buildItemIndicators() returns nothing and adds its menu last, so finding the menu is the
    // sign that the pictures were all there.
    return getChildByTag(kTagItemMenu) != nullptr;
}

// Builds one indicator per item type and tells them apart by their moving icon. Any missing
// picture returns before the menu is added, which makes buildHud() fail.
void GameScene::buildItemIndicators(float frameMidY, float left, float right) {
    std::vector<engine::MenuItem*> items;
    float itemWidth = 0.0f;
    for (int type = 0; type < kItemTypeCount; ++type) {
        // The callback is empty because these only show which items are in use; pressing one does
        // nothing.
        MenuItemSpriteFrame* item = MenuItemSpriteFrame::create(
            "main_frame_item_back.png", "main_frame_item_back.png", "main_frame_item_back.png", [](engine::Ref*) {});
        if (!item) return;
        item->setSelectedColor(kPressedGrey);
        if (engine::Node* disabled = item->getDisabledImage()) disabled->setColor(kPressedGrey);
        // The tag is the item type; updateCanUseItem() finds the indicator by it.
        item->setTag(type);
        const engine::Size size = item->getContentSize();
        const engine::Vec2 centre(size.width / 2.0f, size.height / 2.0f);
        itemWidth = size.width;

        switch (static_cast<ItemType>(type)) {
            case ItemType::Slow: {
                engine::Sprite* back = engine::Sprite::createWithSpriteFrameName("main_frame_item_stick_2.png");
                engine::Sprite* front = engine::Sprite::createWithSpriteFrameName("main_frame_item_stick_1.png");
                if (!back || !front) return;
                back->setPosition(centre);
                front->setPosition(centre);
                item->addChild(back, kTagItemBack, kTagItemBack);
                item->addChild(front, kTagItemFront, kTagItemFront);
                // The turn of 30 degrees a second is wrapped in a Speed action whose pointer is
                // kept, so updateActionSpeed() can quicken it without restarting the rotation.
                engine::Speed* speed =
                    engine::Speed::create(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 30.0f)), 1.0f);
                front->runAction(speed);
                slowIconSpeed_ = speed;
                schedule([this](float dt) { updateActionSpeed(dt); }, 4.0f, kActionSpeedKey);
                break;
            }
            case ItemType::Defender: {
                engine::Sprite* barrier = engine::Sprite::createWithSpriteFrameName("main_frame_item_barrier.png");
                if (!barrier) return;
                barrier->setPosition(centre);
                item->addChild(barrier, kTagItemBack, kTagItemBack);
                engine::Node* button = item;
                // Once a second a copy of the barrier swells to twice its size while fading, like
                // a ripple. The copy removes itself at the end; otherwise the button would gather
                // one more child every second.
                auto pulse = engine::CallFunc::create([button, centre] {
                    engine::Sprite* copy = engine::Sprite::createWithSpriteFrameName("main_frame_item_barrier.png");
                    if (!copy) return;
                    copy->setPosition(centre);
                    copy->setOpacity(200);
                    button->addChild(copy, kTagItemBack, kTagItemBack);
                    copy->runAction(engine::Sequence::create(
                        engine::Spawn::create(engine::ScaleTo::create(0.5f, 2.0f), engine::FadeOut::create(0.5f)),
                        engine::RemoveSelf::create()));
                });
                barrier->runAction(engine::RepeatForever::create(
                    engine::Sequence::create(engine::FadeIn::create(0.5f), pulse, engine::FadeIn::create(0.5f))));
                break;
            }
            case ItemType::Small: {
                engine::Sprite* back = engine::Sprite::createWithSpriteFrameName("main_frame_item_stick_2.png");
                engine::Sprite* front = engine::Sprite::createWithSpriteFrameName("main_frame_item_stick_1.png");
                if (!back || !front) return;
                back->setPosition(centre);
                front->setPosition(centre);
                item->addChild(back, kTagItemBack, kTagItemBack);
                item->addChild(front, kTagItemFront, kTagItemFront);
                // Uses the same two pictures as the slow item and differs by motion: the front
                // stick shrinks to half its width, waits a second, grows back and waits again, 3 s
                // a round.
                front->runAction(engine::RepeatForever::create(engine::Sequence::create(
                    engine::ScaleTo::create(0.5f, 0.5f, 1.0f), engine::DelayTime::create(1.0f),
                    engine::ScaleTo::create(0.5f, 1.0f), engine::DelayTime::create(1.0f))));
                break;
            }
        }
        items.push_back(item);
    }
    engine::Menu* menu = engine::Menu::createWithArray(items);
    if (!menu) return;
    menu->setPosition(engine::Vec2((left + right) / 2.0f, frameMidY));
    // Three items leave four equal gaps, the outer two included. With left 250, right 60 and items
    // 40 wide, that is (190 - 120) / 4 = 17.5. The gap is kept because updateCanUseItem() lays the
    // row out again.
    itemGap_ = ((left - right) - 3.0f * itemWidth) / 4.0f;
    menu->alignItemsHorizontallyWithPadding(itemGap_);
    addChild(menu, kTagItemMenu, kTagItemMenu);
}

void GameScene::onEnter() {
    engine::Scene::onEnter();
    bridge::onSceneEnter(static_cast<int>(GameSceneCode::Game));
    SoundManager::getInstance()->playBackgroundMusic(kMusic, true);
}

// With the hint already seen, the play starts at once. Otherwise this only puts up the hint and
// returns, and the play waits for a later call to gameStart().
void GameScene::gameTapStart() {
    if (PrivateUserDefault::getValue(kDidShowHelpKey, false)) {
        gameStart();
        return;
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float k = GameViewHelper::isAspectRatioWidePortrait() ? 0.9f : 1.0f;
    if (engine::LayerColor* shade = engine::LayerColor::create(engine::Color4B{0, 0, 0, 128}, win.width, win.height)) {
        addChild(shade, kTagHelpShade, kTagHelpShade);
    }
    engine::Sprite* hint = engine::Sprite::createWithSpriteFrameName("help_help.png");
    if (hint) {
        hint->setPosition(engine::Vec2(win.width / 2.0f, win.height / 2.0f));
        hint->setScale(k);
        addChild(hint, kTagHelpHint, kTagHelpHint);
    }
    if (engine::Sprite* prompt = engine::Sprite::createWithSpriteFrameName("main_taptostart.png")) {
        prompt->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
        // The hint is scaled before its box is read, so the prompt stands on the top edge as
        // drawn. Without the hint it goes to the middle of the screen.
        prompt->setPosition(engine::Vec2(win.width / 2.0f, hint ? hint->getBoundingBox().getMaxY() : win.height / 2.0f));
        prompt->setScale(k);
        prompt->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::FadeIn::create(0.5f), engine::DelayTime::create(1.0f),
                                     engine::FadeOut::create(0.5f), engine::DelayTime::create(1.0f))));
        addChild(prompt, kTagTapToStart, kTagTapToStart);
    }
    // Stored as soon as the hint is up, not when it is tapped away, so leaving the play here still
    // counts as having seen it.
    PrivateUserDefault::setValue(kDidShowHelpKey, true);
}

// A second call does nothing, so repeated taps cannot add a second joystick. The three hint parts
// are removed if they are there; a play that skipped the hint has none.
void GameScene::gameStart() {
    if (isGameStart_) return;
    for (int tag : {kTagTapToStart, kTagHelpHint, kTagHelpShade}) {
        if (getChildByTag(tag)) removeChildByTag(tag);
    }
    GameLayer* layer = getGameLayer();
    if (JoyStickLayer* joystick = JoyStickLayer::create()) {
        const engine::Director* director = engine::Director::getInstance();
        const float x = director->getVisibleOrigin().x + director->getVisibleSize().width / 2.0f;
        // Half the stick's height plus 20 points keeps it clear above the height the ad takes at
        // the bottom.
        joystick->setPosition(
            engine::Vec2(x, GameViewHelper::getAdHeight() + 20.0f + joystick->getJoyStickSize().height / 2.0f));
        // The game layer receives the joystick's velocity and moves the player's stick by it, but
        // only while the world is playing.
        joystick->setDelegate(layer);
        joystick->setTouchEnabled(false);
        addChild(joystick, kTagJoyStick, kTagJoyStick);
    } else {
        ENGINE_LOG_ERROR("play: the joystick cannot be made; the stick cannot be steered");
    }
    // The step may run from now on without moving anything: GameLayer::step() does not update a
    // world that is still waiting for the item selection.
    if (layer) layer->gameStart();
    if (engine::Menu* pause = getPauseMenu()) pause->setEnabled(true);
    if (JoyStickLayer* joystick = getJoyStickLayer()) joystick->setTouchEnabled(true);
    isGameStart_ = true;
    showChooseItem();
}

// The selection needs the world for the item costs and the game layer to act on the choice. A
// second call while it is open is ignored.
void GameScene::showChooseItem() {
    if (getChildByTag(kTagChooseItem)) return;
    GameLayer* layer = getGameLayer();
    GameWorld* world = layer ? layer->getGameWorld() : nullptr;
    if (!world) return;
    ChooseItemLayer* choose = ChooseItemLayer::create(stage_, world->getItemCost());
    if (!choose) {
        // Without the pop-up nothing would ever start the world; the play goes on without items.
        ENGINE_LOG_ERROR("play: the item selection cannot be made; starting without items");
        for (int type = 0; type < kItemTypeCount; ++type) updateCanUseItem(static_cast<ItemType>(type), false);
        world->start();
        return;
    }
    choose->setGameLayer(layer);
    addChild(choose, kTagChooseItem, kTagChooseItem);
}

// Each control is looked up afresh and skipped when absent, as the joystick is before gameStart().
void GameScene::setControlsEnabled(bool enabled) {
    if (engine::Menu* pause = getPauseMenu()) pause->setEnabled(enabled);
    if (InputLayer* input = getInputLayer()) input->setTouchEnabled(enabled);
    if (JoyStickLayer* joystick = getJoyStickLayer()) joystick->setTouchEnabled(enabled);
}

// A second call adds no second pause layer. The controls are switched off so that they do not
// react beneath the layer, and the pause takes hold even when the layer could not be made.
void GameScene::pauseGame(bool loading) {
    bridge::onSceneEnter(static_cast<int>(GameSceneCode::Pause));
    if (!getChildByTag(kTagPauseLayer)) {
        if (PauseLayer* pause = PauseLayer::create(this, loading)) addChild(pause, kTagPauseLayer, kTagPauseLayer);
    }
    setControlsEnabled(false);
    engine::Director::getInstance()->pause();
    SoundManager::getInstance()->pauseBackgroundMusic();
}

void GameScene::pauseTouched(engine::Ref*) {
    // After the end the delayed result screen is on its way and must not be held up by a pause.
    if (isGameOver_) return;
    pauseGame(false);
}

// Undoes the director, music and control changes of pauseGame(). The pause layer is not removed
// here.
void GameScene::restartTouched() {
    playButtonSound();
    engine::Director::getInstance()->resume();
    SoundManager::getInstance()->resumeBackgroundMusic();
    setControlsEnabled(true);
}

void GameScene::titleTouched() {
    playButtonSound();
    // Stops what this scene itself would still run, such as the delayed result screen. The game
    // layer's step is scheduled on that layer, so it needs its own unschedule.
    stopAllActions();
    unscheduleAllCallbacks();
    if (GameLayer* layer = getGameLayer()) layer->unschedule(GameLayer::kStepKey);
    // A count-up in the overlay may still run on during the cross-fade; with this set, the
    // gameEnd() it calls at its end returns at once.
    isGameOver_ = true;
    // The director was paused with the play and must run again, or the cross-fade would stand
    // still.
    engine::Director::getInstance()->resume();
    // Whatever was bought for this play is lost with it.
    UserDataManager::getInstance()->clearItemCount();
    SceneFlow::replaceWithCrossFade(TitleLayer::scene(), SceneFlow::kCrossFadeSeconds);
}

void GameScene::moreAppsTouched() {
    playButtonSound();
    bridge::launchWebView("tamelo_appinfo");
    bridge::reportFlurryWithEvent("P_TAMELO_APPS");
}

// Reached from EndingLayer::endPlay(), or from the game layer when the overlay could not be made.
// The first call wins; it stops the controls and the music and leaves the change of screen to
// gameClear() after kResultDelay.
void GameScene::gameEnd(bool cleared) {
    if (isGameOver_) return;
    isGameOver_ = true;
    UserDataManager::getInstance()->clearItemCount();
    if (engine::Menu* pause = getPauseMenu()) pause->setEnabled(false);
    if (JoyStickLayer* joystick = getJoyStickLayer()) joystick->setTouchEnabled(false);
    SoundManager::getInstance()->stopBackgroundMusic();
    engine::Action* later = engine::Sequence::create(engine::DelayTime::create(kResultDelay),
                                                     engine::CallFunc::create([this, cleared] { gameClear(cleared); }));
    // Tagged so that the pending result action can be found among the scene's other actions.
    later->setTag(kResultActionTag);
    runAction(later);
}

// Called by the game layer before the overlay is laid, so a player who leaves during the count-up
// keeps the unlocked stage, the best score and the coins. The flag makes the later call from
// gameClear() do nothing.
void GameScene::recordResult(bool cleared) {
    if (resultRecorded_) return;
    resultRecorded_ = true;
    if (cleared) {
        StageManager::unlockNextStage(stage_);
        bridge::rankingReportScore(stage_, 1);
    }
    GameLayer* layer = getGameLayer();
    const GameWorld* world = layer ? layer->getGameWorld() : nullptr;
    const int points = world ? world->calculateFinalScore(cleared) : 0;
    // The best is the one thing the result screen reads back; it shows the same comparison
    // whether the best was stored now or at the end of the count-up.
    if (static_cast<float>(points) > getBestPoint(gameMode_, stage_)) setBestPoint(gameMode_, stage_, static_cast<float>(points));
    // Kept so that gameClear() can pay only the difference. A failed play earns no coins, though
    // its points may still become the best.
    recordedCoins_ = cleared ? points : 0;
    if (recordedCoins_ > 0) {
        UserDataManager::getInstance()->addCoin(recordedCoins_);
        UserDataManager::getInstance()->saveDataToDiskNow();
    }
    if (cleared) ENGINE_LOG_INFO("play: stage %d cleared, %d points recorded", stage_, points);
}

// Settles what the overlay added and moves on to the result screen. Recording comes first, because
// the coin comparison below needs recordedCoins_.
void GameScene::gameClear(bool cleared) {
    SoundManager::getInstance()->stopAllSound();
    unscheduleAllCallbacks();
    isGameOver_ = true;
    setControlsEnabled(false);

    recordResult(cleared);  // normally done when the world ended the play
    GameLayer* layer = getGameLayer();
    EndingLayer* ending = layer ? layer->getEndingLayer() : nullptr;
    // Without the overlay (its pictures failed to load) the play still scores what the world says,
    // and a cleared play still earns its coins.
    const GameWorld* world = layer ? layer->getGameWorld() : nullptr;
    const int points = ending ? ending->getScore() : (world ? world->calculateFinalScore(cleared) : 0);
    score_ = static_cast<float>(points);
    // What the overlay counted beyond the recorded coins: the watched video's doubling.
    const int coins = ending ? ending->getScoreMovie() : (cleared ? points : 0);
    // With 4500 recorded and a doubled total of 9000, the other 4500 are added here. Without a
    // video the totals match and nothing is paid twice; a failed play compares 0 with 0.
    if (coins > recordedCoins_) {
        UserDataManager::getInstance()->addCoin(coins - recordedCoins_);
        UserDataManager::getInstance()->saveDataToDiskNow();
    }
    // Stored before the result screen is made, since that reads the best back. An equal score is
    // not written again.
    if (score_ > getBestPoint(gameMode_, stage_)) setBestPoint(gameMode_, stage_, score_);

    SceneFlow::replaceWithCrossFade(ClearLayer::sceneWithResult(gameMode_, score_, stage_, cleared),
                                    SceneFlow::kResultCrossFadeSeconds);
}

// The clock only moves forward: a time no later than the one shown is dropped, which also saves
// rebuilding the text while the time stands still.
void GameScene::updateScore(float time) {
    if (!(time > score_)) return;
    score_ = time;
    engine::Label* label = getScoreLabel();
    if (!label) return;
    // Seconds are not split into minutes: 75.25 s gives a whole part of 75 and 25 hundredths,
    // shown as 75:25. Hundredths are cut off, not rounded.
    const float whole = std::floor(time);
    char text[32];
    std::snprintf(text, sizeof text, "%02.0f:%02d", whole, static_cast<int>((time - whole) * 100.0f));
    label->setString(text);
}

// An earlier split still on screen is removed first, so two in quick succession do not overlap.
void GameScene::showGhostSplit(float delta) {
    if (getChildByTag(kTagGhostSplit)) removeChildByTag(kTagGhostSplit);
    engine::Label* label = GhostSplitLabel::create(delta);
    const engine::Node* frame = getChildByTag(kTagTimeFrame);
    if (!label || !frame) return;
    // Right-aligned with the time, just under its frame.
    const engine::Rect box = frame->getBoundingBox();
    label->setAnchorPoint(engine::Vec2::ANCHOR_TOP_RIGHT);
    // The frame ends 10 points from the screen's right edge, so 10 more brings the split to the 20
    // points at which the time label ends.
    label->setPosition(engine::Vec2(box.getMaxX() - 10.0f, box.getMinY() - 2.0f));
    addChild(label, kTagGhostSplit, kTagGhostSplit);
}

// Shows or hides one indicator and closes the row up. An indicator shown again keeps its present
// place in the row; it does not return to its first one.
void GameScene::updateCanUseItem(ItemType item, bool canUse) {
    engine::Menu* menu = getItemMenu();
    if (!menu) return;
    if (auto* indicator = dynamic_cast<engine::MenuItem*>(menu->getChildByTag(static_cast<int>(item)))) {
        indicator->setEnabled(canUse);
        indicator->setVisible(canUse);
    }
    // Hidden indicators go to the end of the row, so the ones left close up in front.
    std::vector<engine::RefPtr<engine::Node>> hidden;
    for (engine::Node* child : menu->getChildren()) {
        if (!child->isVisible()) hidden.emplace_back(child);
    }
    // The menu orders its items by z-order, so a hidden one goes back in above every other.
    int top = 0;
    for (engine::Node* child : menu->getChildren()) top = std::max(top, child->getLocalZOrder());
    for (const engine::RefPtr<engine::Node>& child : hidden) {
        const int tag = child->getTag();
        // Removed without cleanup, so the icon's running actions survive the move. If the highest
        // z-order is 3, two hidden items go back in at 4 and 5.
        menu->removeChild(child.get(), false);
        menu->addChild(child.get(), ++top, tag);
    }
    menu->alignItemsHorizontallyWithPadding(itemGap_);
}

// Swings the slow item's icon between two paces: 4 s at 30 degrees a second, then 1 s at three
// times that. Each call sets the pace and schedules itself under the same key with the length of
// the phase now beginning.
void GameScene::updateActionSpeed(float) {
    if (!slowIconSpeed_) return;
    if (slowIconSpeed_->getSpeed() > 1.0f) {
        schedule([this](float dt) { updateActionSpeed(dt); }, 4.0f, kActionSpeedKey);
        slowIconSpeed_->setSpeed(1.0f);
    } else {
        schedule([this](float dt) { updateActionSpeed(dt); }, 1.0f, kActionSpeedKey);
        slowIconSpeed_->setSpeed(3.0f);
    }
}

float GameScene::getBestPoint(GameMode mode, int stage) {
    switch (mode) {
        case GameMode::Normal: return PrivateUserDefault::getNormalBestScore(stage);
        case GameMode::Premium: return PrivateUserDefault::getPremiumBestScore(stage);
    }
    return 0.0f;
}

// Stores without comparing, so callers must first check that the score beats getBestPoint().
void GameScene::setBestPoint(GameMode mode, int stage, float score) {
    // Each write flushes the preference store.
    switch (mode) {
        case GameMode::Normal: PrivateUserDefault::setNormalBestScore(stage, score); break;
        case GameMode::Premium: PrivateUserDefault::setPremiumBestScore(stage, score); break;
    }
}

// These getters give null both when no child has the tag and when the child is of another type, so
// callers have to test the result.
JoyStickLayer* GameScene::getJoyStickLayer() const { return dynamic_cast<JoyStickLayer*>(getChildByTag(kTagJoyStick)); }
GameLayer* GameScene::getGameLayer() const { return dynamic_cast<GameLayer*>(getChildByTag(kTagGameLayer)); }
InputLayer* GameScene::getInputLayer() const {
    GameLayer* layer = getGameLayer();
    return layer ? layer->getInputLayer() : nullptr;
}
// Despite its name this is the label of the running time.
engine::Label* GameScene::getScoreLabel() const { return dynamic_cast<engine::Label*>(getChildByTag(kTagTimeLabel)); }
engine::Menu* GameScene::getPauseMenu() const { return dynamic_cast<engine::Menu*>(getChildByTag(kTagPauseMenu)); }
engine::Menu* GameScene::getItemMenu() const { return dynamic_cast<engine::Menu*>(getChildByTag(kTagItemMenu)); }

// Writes a snapshot of the play into the report without changing the play. The world, joystick and
// ending entries are left out when their object does not exist, so a reader must expect them to be
// absent.
void GameScene::addRunReportFields(engine::ValueMap& report) const {
    report["stage"] = engine::Value(stage_);
    report["gameMode"] = engine::Value(static_cast<int>(gameMode_));
    report["isGameStart"] = engine::Value(isGameStart_);
    report["isGameOver"] = engine::Value(isGameOver_);
    // Judged by the pause layer being present, not by the director's state.
    report["paused"] = engine::Value(getChildByTag(kTagPauseLayer) != nullptr);
    // Seconds during the play, but points once gameClear() has run.
    report["time"] = engine::Value(score_);
    if (const engine::Label* label = getScoreLabel()) report["timeLabel"] = engine::Value(label->getString());
    GameLayer* layer = getGameLayer();
    if (GameWorld* world = layer ? layer->getGameWorld() : nullptr) {
        engine::ValueMap state;
        state["status"] = engine::Value(worldStatusName(world->getStatus()));
        state["gameTime"] = engine::Value(world->getGameTime());
        state["checkPoint"] = engine::Value(world->getCheckPointComp() ? world->getCheckPointComp()->getPoint() : 0);
        if (PlayerSprite* stick = world->getPlayer()) {
            engine::ValueMap player;
            player["x"] = engine::Value(stick->getPositionX());
            player["y"] = engine::Value(stick->getPositionY());
            player["rotation"] = engine::Value(stick->getRotation());
            player["status"] = engine::Value(static_cast<int>(stick->getStatus()));
            state["stick"] = engine::Value(player);
        }
        report["world"] = engine::Value(state);
    }
    {
        // Unlike the other groups this one is always written; without a runner it reads false,
        // false and 0.
        const GhostRunner* ghost = layer ? layer->getGhostRunner() : nullptr;
        engine::ValueMap state;
        state["present"] = engine::Value(ghost && ghost->hasGhost());
        state["shown"] = engine::Value(ghost && ghost->getSprite() != nullptr);
        state["frame"] = engine::Value(ghost ? static_cast<int>(ghost->getFrame()) : 0);
        report["ghost"] = engine::Value(state);
    }
    if (const JoyStickLayer* joystick = getJoyStickLayer()) {
        if (const engine::SneakyJoystick* control = joystick->getJoystick()) {
            engine::ValueMap stick;
            stick["vx"] = engine::Value(control->getVelocity().x);
            stick["vy"] = engine::Value(control->getVelocity().y);
            stick["touchEnabled"] = engine::Value(control->isTouchEnabled());
            report["joystick"] = engine::Value(stick);
        }
    }
    if (const EndingLayer* ending = layer ? layer->getEndingLayer() : nullptr) {
        engine::ValueMap end;
        end["cleared"] = engine::Value(ending->getCleared());
        end["score"] = engine::Value(ending->getScore());
        end["scoreMovie"] = engine::Value(ending->getScoreMovie());
        end["shownScore"] = engine::Value(ending->getShownScore());
        // True only while the movie layer is a child of the overlay, so it tells of a present
        // offer, not of a past one.
        end["movieOffered"] = engine::Value(ending->getChildByTag(EndingLayer::kTagMovieLayer) != nullptr);
        report["ending"] = engine::Value(end);
    }
}

}  // namespace pelmora
