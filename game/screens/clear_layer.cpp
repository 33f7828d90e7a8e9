// The result screen: layout, the new-record check, the advertising step and the buttons.
#include "game/screens/clear_layer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/assets/sprite_frame_cache.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/input/event_dispatcher.h"
#include "engine/nodes/label.h"
#include "engine/nodes/particle_system_quad.h"
#include "engine/nodes/sprite.h"
#include "engine/ui/menu.h"
#include "game/app/game_view_helper.h"
#include "game/app/sound_manager.h"
#include "game/bridge/native_interface.h"
#include "game/play/game_scene.h"
#include "game/save/private_user_default.h"
#include "game/save/user_data_manager.h"
#include "game/screens/menu_item_sprite_frame.h"
#include "game/screens/scene_flow.h"
#include "game/screens/select_stage_layer.h"
#include "game/screens/stage_manager.h"
#include "game/screens/title_layer.h"

namespace pelmora {

namespace {

// Two of these gaps plus the middle button's width make the upper row's padding, where they appear
// as the literal 40; changing this value alone puts the two rows out of line.
constexpr float kLowerRowGap = 20.0f;
// The usual scale of the score and best numbers and also their upper limit, since a number that
// does not fit its column is only ever drawn smaller.
constexpr float kPointsScale = 0.75f;
constexpr float kColumnGap = 6.0f;
// Serves twice: the best column ends this far inside the panel's right edge, and the badge's space
// starts this far above its bottom edge.
constexpr float kPanelBorder = 8.0f;
constexpr float kTopMargin = 8.0f;
constexpr const char* kReviewKey = "callReviewPopup";

// Anchors the button at its bottom centre, so buttons of different heights stand on one line and a
// row's y is that of their bottom edges. Null is passed on, and the layout tests all five buttons
// together before using them.
MenuItemSpriteFrame* resultButton(const char* frame, const engine::MenuItem::Callback& callback) {
    MenuItemSpriteFrame* item = MenuItemSpriteFrame::createGreyWhenPressed(frame, callback);
    if (!item) return nullptr;
    item->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    return item;
}

// Rounds to a whole number, so 1234.6 becomes "1235pts". Even the largest float has 39 digits,
// which with a sign, the suffix and the terminator still fits the 64 bytes.
std::string pointsText(float points) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f%s", points, "pts");
    return text;
}

// The box of a node through its parent's transform, in the parent's parent's space.
engine::Rect boxInGrandparent(const engine::Node* item, const engine::Node* parent) {
    return parent->getNodeToParentTransform().applyToRect(item->getBoundingBox());
}

}  // namespace

ClearLayer::ClearLayer() = default;

ClearLayer::~ClearLayer() = default;

// Null means only that the scene itself could not be made; when the layer fails, the caller gets a
// scene without it.
engine::Scene* ClearLayer::sceneWithResult(GameMode mode, float score, int stage, bool clear) {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (ClearLayer* layer = createWithResult(mode, score, stage, clear)) scene->addChild(layer, kTagLayer, kTagLayer);
    return scene;
}

// The layer is deleted directly on failure because it has not yet entered the autorelease pool. On
// success the pool owns it, so the caller must add it to a parent or retain it to keep it.
ClearLayer* ClearLayer::createWithResult(GameMode mode, float score, int stage, bool clear) {
    auto* layer = new ClearLayer();
    if (!layer->initWithResult(mode, score, stage, clear)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// The fields are filled before the layout runs because the layout reads them: the window size and
// centre for positions, the clear flag and stage for the buttons, the mode and stage for the best
// score. A layout that stops early on a missing picture does not make this fail; the layer then
// holds what was built so far.
bool ClearLayer::initWithResult(GameMode mode, float score, int stage, bool clear) {
    if (!engine::Layer::init()) return false;
    mode_ = mode;
    scorePoint_ = score;
    stage_ = stage;
    clear_ = clear;
    windowSize_ = engine::Director::getInstance()->getWinSize();
    centre_ = engine::Vec2(windowSize_.width / 2, windowSize_.height / 2);
    portrait_ = GameViewHelper::isOrientationPortrait();
    initPortraitLayoutNew();
    return true;
}


// Stacks the screen from the bottom up, each row or panel placed from the measured box of the one
// below: lower buttons, upper buttons, coin panel, heading, score panel. Scale and anchor must
// therefore be set before a node is measured or positioned. Each child's tag is passed a second
// time as its z-order, so renumbering tags also changes what is drawn on top.
void ClearLayer::initPortraitLayoutNew() {
    const bool wide = GameViewHelper::isAspectRatioWidePortrait();
    const float s = wide ? 0.9f : 1.0f;
    layoutScale_ = s;
    const float cx = centre_.x;

    if (engine::Sprite* back = engine::Sprite::createWithSpriteFrameName("new/ending_back.png")) {
        back->setPosition(centre_);
        addChild(back, kTagBackground, kTagBackground);
    }

    MenuItemSpriteFrame* title = resultButton("new/ending_btn_title.png", [this](engine::Ref* b) { titleTouched(b); });
    MenuItemSpriteFrame* retry =
        resultButton(clear_ ? "new/ending_btn_retry_small.png" : "new/ending_btn_retry.png",
                     [this](engine::Ref* b) { retryTouched(b); });
    MenuItemSpriteFrame* next =
        resultButton("new/ending_btn_nextstage.png", [this](engine::Ref* b) { nextTouched(b); });
    MenuItemSpriteFrame* share = resultButton("new/ending_btn_twitter.png", [this](engine::Ref* b) { twitterTouched(b); });
    MenuItemSpriteFrame* select =
        resultButton("new/ending_btn_stageselect.png", [this](engine::Ref* b) { selectStageTouched(b); });
    if (!title || !retry || !next || !share || !select) {
        ENGINE_LOG_ERROR("result screen: button pictures of %s missing", kSheet);
        return;
    }

    // Next is offered only after a clear on a stage that has a successor. Otherwise retry takes
    // its place in the lower row and the upper row holds the stage select button alone.
    const bool offerNext = clear_ && !StageManager::isFinalStage(stage_);
    engine::Menu* lower = offerNext ? engine::Menu::create(title, next, share) : engine::Menu::create(title, retry, share);
    lower->setPosition(engine::Vec2(cx, wide ? 135.0f : 270.0f));
    lower->alignItemsHorizontallyWithPadding(kLowerRowGap);
    addChild(lower, kTagLowerMenu, kTagLowerMenu);

    // Measured after the lower row is aligned, as alignment moves the items. The box is in this
    // layer's space, so it can be used directly to place the upper menu.
    const engine::Rect t = boxInGrandparent(title, lower);
    engine::Menu* upper = nullptr;
    if (offerNext) {
        upper = engine::Menu::create(select, retry);
        upper->setPosition(engine::Vec2(cx, t.getMaxY() + 5 * s));
        // Matches the space between title and share in the row below, which is next's width and a
        // gap of 20 on either side: a next button 120 wide gives 160. Select and retry thus stand
        // over the outer buttons, not over next.
        upper->alignItemsHorizontallyWithPadding(next->getBoundingBox().size.width + 40);
    } else {
        upper = engine::Menu::create(select);
        upper->setPosition(engine::Vec2(t.getMidX(), t.getMaxY() + 5 * s));
        upper->alignItemsVertically();
    }
    addChild(upper, kTagUpperMenu, kTagUpperMenu);

    engine::Sprite* coinPanel = engine::Sprite::createWithSpriteFrameName("new/ending_detailback_2.png");
    engine::Sprite* heading = engine::Sprite::createWithSpriteFrameName("new/ending_totalpoint.png");
    engine::Sprite* scorePanel = engine::Sprite::createWithSpriteFrameName("new/ending_detailback_1.png");
    engine::Sprite* badge = engine::Sprite::createWithSpriteFrameName("new/ending_newrecord.png");
    if (!coinPanel || !heading || !scorePanel || !badge) {
        ENGINE_LOG_ERROR("result screen: panel pictures of %s missing", kSheet);
        return;
    }
    coinPanel->setScale(0.6f);
    coinPanel->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    // The centre lies half the scaled panel height below the top of a select button standing at
    // the menu's y, so the two tops line up. With the menu at 360, a button 90 high and a panel 60
    // high, the centre is at 420 and the top at 450.
    coinPanel->setPosition(engine::Vec2(
        cx, upper->getPositionY() + select->getBoundingBox().size.height - 0.5f * coinPanel->getBoundingBox().size.height));
    addChild(coinPanel, kTagCoinPanel, kTagCoinPanel);
    const engine::Rect coinBox = coinPanel->getBoundingBox();

    char coins[64];
    std::snprintf(coins, sizeof coins, "%d%s", UserDataManager::getInstance()->getUserData()->coin, "pts");
    if (engine::Label* coinLabel =
            engine::Label::createWithBMFont(kFontList[kFontEndingTotalPoint], coins, engine::TextHAlignment::LEFT)) {
        coinLabel->setScale(0.6f);
        coinLabel->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        coinLabel->setPosition(engine::Vec2(coinBox.getMidX(), coinBox.getMidY() + 4));
        addChild(coinLabel, kTagCoinLabel, kTagCoinLabel);
    }

    heading->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    // Adding the full height to a centred node leaves a gap of half its height below it: over a
    // coin panel ending at 450, a heading 30 high covers 465 to 495. The score panel is placed
    // over the heading in the same way.
    heading->setPosition(engine::Vec2(cx, coinBox.getMaxY() + heading->getBoundingBox().size.height));
    addChild(heading, kTagCoinHeading, kTagCoinHeading);

    scorePanel->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    scorePanel->setPosition(
        engine::Vec2(cx, heading->getBoundingBox().getMaxY() + scorePanel->getBoundingBox().size.height));
    addChild(scorePanel, kTagScorePanel, kTagScorePanel);
    const engine::Rect p = scorePanel->getBoundingBox();

    // Turns a fraction of the score panel's width into a layer x: for a panel starting at 20 and
    // 280 wide, 0.2 gives 76 and 0.75 gives 230.
    const auto columnX = [&p](double factor) {
        return static_cast<float>(static_cast<double>(p.getMinX()) + factor * static_cast<double>(p.size.width));
    };
    // Each number keeps to its column: a long one is drawn smaller rather than run past the
    // column's end (the best column ends at the panel's border).
    const auto pointsLabel = [&](float points, double column, float columnEnd, int tag) {
        engine::Label* label =
            engine::Label::createWithBMFont(kFontList[kFontEndingPoint], pointsText(points), engine::TextHAlignment::LEFT);
        if (!label) return label;
        const float x = columnX(column);
        const float width = label->getContentSize().width;
        const float room = columnEnd - x;
        // The unscaled width decides. With 148 points of room, a label 160 wide needs 120 and
        // keeps 0.75, while one 240 wide would need 180 and is scaled to 148/240, about 0.62. The
        // width test prevents a division by zero for an empty label, and negative room counts as
        // zero.
        label->setScale(width > 0 && width * kPointsScale > room ? std::max(room, 0.0f) / width : kPointsScale);
        label->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        label->setPosition(engine::Vec2(x, p.getMidY() + 3));
        addChild(label, tag, tag);
        return label;
    };
    scoreLabel_ = pointsLabel(scorePoint_, 0.2, columnX(0.75) - kColumnGap, kTagScoreLabel);
    bestLabel_ = pointsLabel(GameScene::getBestPoint(mode_, stage_), 0.75, p.getMaxX() - kPanelBorder, kTagBestLabel);

    // The badge goes under the score, between the number and the panel's lower border, so that it
    // marks the record without covering it.
    badge->setScale(0.75f);
    // Without a score label, the panel's middle stands in as the upper limit of the badge's space.
    const float underScore = scoreLabel_ ? scoreLabel_->getBoundingBox().getMinY() : p.getMidY();
    badge->setPosition(engine::Vec2(p.getMidX() - 0.25f * badge->getBoundingBox().size.width,
                                    (p.getMinY() + kPanelBorder + underScore) / 2));
    // Hidden until onEnter has compared the score with the best.
    badge->setVisible(false);
    addChild(badge, kTagNewRecord, kTagNewRecord);

    // On a window too short for the whole stack (a 2:3 phone is 480 points high) the rows and
    // panels come down together until the score panel's top is inside the window.
    const float overflow = p.getMaxY() - (windowSize_.height - kTopMargin);
    // With a window 480 high the limit is 472, so a panel top at 500 moves everything down by 28;
    // a top at 460 gives a negative value and nothing moves.
    if (overflow > 0) {
        // Positions were all worked out from unshifted boxes, so the shift must come last and
        // reach every node of the stack. A node added to the stack needs its tag here too; the
        // background stays centred. Labels may be missing, hence the null test.
        for (int tag : {kTagLowerMenu, kTagUpperMenu, kTagCoinPanel, kTagCoinLabel, kTagCoinHeading, kTagScorePanel,
                        kTagScoreLabel, kTagBestLabel, kTagNewRecord}) {
            if (engine::Node* node = getChildByTag(tag)) node->setPositionY(node->getPositionY() - overflow);
        }
    }
}

// Decides the record on entry, reading the best score afresh. The badge is absent if the layout
// stopped early, and then the particles and the review request are skipped as well.
void ClearLayer::onEnter() {
    engine::Layer::onEnter();
    bridge::onSceneEnter(static_cast<int>(GameSceneCode::Clear));
    engine::Node* badge = getChildByTag(kTagNewRecord);
    if (!badge) return;
    const float best = GameScene::getBestPoint(getGameMode(), stage_);
    const float score = getScorePoint();
    // A score equal to the best counts as a record: 1200 against 1200 shows the badge, 1199 does
    // not. The first test keeps a score of 0 from matching a best of 0.
    badge->setVisible(score > 0 && score >= best);
    if (badge->isVisible()) {
        particleEnding();
        scheduleOnce([this](float dt) { callReviewPopup(dt); }, 1.0f, kReviewKey);
    }
}

// Runs once the scene change has ended, after onEnter, so the result music and the counted
// advertising step wait for the fade.
void ClearLayer::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    SoundManager::getInstance()->playBackgroundMusic("BGM_Result.mp3", true);
    showInterstitialAd();
}

void ClearLayer::onExit() {
    getEventDispatcher()->removeEventListenersForTarget(this);
    engine::Layer::onExit();
}

void ClearLayer::callReviewPopup(float) { bridge::showReviewPopup(); }

void ClearLayer::particleEnding() {
    engine::ParticleSystemQuad* burst = engine::ParticleSystemQuad::create("ending_particle.plist");
    if (!burst) return;
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    // Centred across the visible area and 150 points above its top edge, so the emitter itself
    // sits outside the picture.
    burst->setPosition(engine::Vec2(origin.x + visible.width / 2, origin.y + visible.height + 150));
    addChild(burst, kTagParticle, kTagParticle);
}

void ClearLayer::showInterstitialAd() {
    // A count at the largest int stays there, as the coins do, rather than wrapping negative.
    const int stored = PrivateUserDefault::getPlayCount();
    const int count = stored < INT_MAX ? stored + 1 : stored;
    // Saved before it is reported, and both bridge calls get the new value: a stored 9 is saved,
    // reported and passed on as 10.
    PrivateUserDefault::setPlayCount(count);
    bridge::reportFlurryWithGameCount(count);
    bridge::showInterstitialAdWithCount(count);
}

void ClearLayer::titleTouched(engine::Ref* sender) {
    // Disabled first, so a second tap during the cross-fade cannot start the change again.
    if (auto* item = dynamic_cast<engine::MenuItem*>(sender)) item->setEnabled(false);
    SoundManager::getInstance()->stopBackgroundMusic();
    SoundManager::getInstance()->playSound("SE_Button.mp3");
    bridge::reportFlurryWithEvent("E_TITLE_BUTTON");
    bridge::showInterstitialAdEveryTime();
    SceneFlow::replaceWithCrossFade(TitleLayer::scene());
}

// Replays the same stage, in Normal mode whatever mode the result came from. If the play cannot be
// built, the result screen stays up.
void ClearLayer::retryTouched(engine::Ref*) {
    SoundManager::getInstance()->stopBackgroundMusic();
    SoundManager::getInstance()->playSound("SE_Button.mp3");
    bridge::reportFlurryWithEvent("E_RETRY_BUTTON");
    engine::Scene* play = GameScene::sceneWithGameMode(GameMode::Normal, stage_);
    if (!play) {
        ENGINE_LOG_WARN("result screen: stage %d could not be built", stage_);
        return;
    }
    SceneFlow::replaceWithCrossFade(play);
}

// Goes to the following stage, so 7 leads to 8. The layout puts this button in a menu only when
// the stage is not the final one, which is what makes the addition valid.
void ClearLayer::nextTouched(engine::Ref*) {
    SoundManager::getInstance()->stopBackgroundMusic();
    SoundManager::getInstance()->playSound("SE_Button.mp3");
    bridge::reportFlurryWithEvent("E_NEXT_BUTTON");
    engine::Scene* play = GameScene::sceneWithGameMode(GameMode::Normal, stage_ + 1);
    if (!play) {
        ENGINE_LOG_WARN("result screen: stage %d could not be built", stage_ + 1);
        return;
    }
    SceneFlow::replaceWithCrossFade(play);
}

void ClearLayer::selectStageTouched(engine::Ref*) {
    SoundManager::getInstance()->playSound("SE_Button.mp3");
    bridge::reportFlurryWithEvent("E_SELECTSTAGE");
    SoundManager::getInstance()->stopBackgroundMusic();
    // The title music is started here, after the stop, and so already plays while the stage
    // selection fades in.
    SoundManager::getInstance()->playBackgroundMusic("BGM_Title.mp3", true);
    SceneFlow::replaceWithCrossFade(SelectStageLayer::scene());
}

void ClearLayer::twitterTouched(engine::Ref*) {
    SoundManager::getInstance()->playSound("SE_Button.mp3");
    bridge::reportFlurryWithEvent("E_TWITTER");
    bridge::launchTwitterWithMessage(getShareText(stage_, scorePoint_, clear_));
}

// Builds the message from its arguments alone, apart from the store link. The cleared text carries
// the points, the other only the stage number. Output beyond the 512 bytes is cut off, which would
// cost the end of the link first.
std::string ClearLayer::getShareText(int stage, float score, bool clear) {
    static constexpr const char* kHashtags = "\n#タメロ #Tamelo #ペルモラ";
    const std::string link = SceneFlow::getStoreLink();
    char text[512];
    if (clear) {
        // Shared truncated toward zero (the screen rounds); kept within int so no score is undefined.
        const double whole = std::trunc(static_cast<double>(score));
        // 1234.9 is shared as 1234 though the screen shows 1235. The limits are tested before the
        // cast, since converting an out-of-range double to int is undefined: 3e9 becomes INT_MAX.
        // NaN fails every comparison, so it needs its own test and gives 0.
        const int points = std::isnan(whole) ? 0
                           : whole >= static_cast<double>(INT_MAX) ? INT_MAX
                           : whole <= static_cast<double>(INT_MIN) ? INT_MIN
                                                                   : static_cast<int>(whole);
        std::snprintf(text, sizeof text, "ステージ%d%s%d%s%s%s", stage, "クリアーッ！！スコア", points, "ptsゲット！！",
                      kHashtags, link.c_str());
    } else {
        std::snprintf(text, sizeof text, "ステージ%d%s%s%s", stage,
                      "クリアできず・・・このステージ、難しい！！みんなもやってみて！", kHashtags, link.c_str());
    }
    return text;
}

}  // namespace pelmora
