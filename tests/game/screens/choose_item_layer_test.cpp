// The item pop-up over a waiting course, driven by taps on its real buttons: which items can be
// chosen with which coins, paying and refunding, an item paid for earlier shown as chosen, the
// play button handing the items to the play and starting it once, and the layout read from the
// stage map (heading, bonus values, course picture) on narrow and wide phones.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions/speed.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/ui/menu.h"
#include "game/app/screenshot.h"
#include "tests/support/reference_image.h"
#include "game/play/game_world.h"
#include "game/play/game_layer.h"
#include "game/play/game_scene.h"
#include "game/play/player_sprite.h"
#include "game/save/private_user_default.h"
#include "game/save/user_data_manager.h"
#include "game/screens/choose_item_layer.h"
#include "game/screens/menu_item_choose_button.h"
#include "widgets_screen_fixture.h"

namespace pelmora {
namespace {

using screens_test::keepSavesPrivate;
using screens_test::worldBox;

// Drives a ChooseItemLayer by taps and steps of time, then checks the wallet, the buttons and the
// layout that result. open() lays it over a real play, while openAlone() puts it on an empty
// scene; one of them must run before button(), panelText() or the other readers of popUp are used.
// The wallet belongs to the shared UserDataManager, so it is set to a known state before and after
// each test. Derived fixtures add stage maps written by a test, or repeat a test for several frame
// sizes.
class ChooseItemTest : public screens_test::ScreenFixture {
protected:
    void SetUp() override {
        // Runs first, because setWallet() below already reaches the shared UserDataManager.
        keepSavesPrivate();
        ScreenFixture::SetUp();
        setWallet(1000, 0, 0, 0);
    }
    void TearDown() override {
        // The shared manager outlives the fixture, so coins and items left by a test would
        // otherwise be there for the next one.
        setWallet(1000, 0, 0, 0);
        ScreenFixture::TearDown();
    }

    // Writes the fields directly instead of going through addCoin() or buyItem(), so any
    // combination can be set, such as an owned item with too few coins to buy it.
    static void setWallet(int coins, int slow, int defender, int small) {
        UserData* data = UserDataManager::getInstance()->getUserData();
        data->coin = coins;
        data->item = {{ItemType::Slow, slow}, {ItemType::Defender, defender}, {ItemType::Small, small}};
    }
    static int coins() { return UserDataManager::getInstance()->getUserData()->coin; }
    static int count(ItemType type) { return UserDataManager::getInstance()->getItemCount(type); }

    // The first scene of a run is started and later ones replace it. One frame then passes so that
    // the change has taken effect when the caller looks at the scene.
    void show(engine::Scene* scene) {
        engine::Director* director = engine::Director::getInstance();
        if (director->getRunningScene()) {
            director->replaceScene(scene);
        } else {
            director->runWithScene(scene);
        }
        frames(1);
    }

    // A play of `stage` selling at `costs`, started as a retry is (no hint, so the pop-up comes at
    // once); the pop-up is the one the play scene lays.
    ChooseItemLayer* open(const ItemCostMap& costs, int stage = 1) {
        // Cleared so that the loop below cannot stop at the pop-up of an earlier call; a test may
        // open two in a row.
        popUp = nullptr;
        PrivateUserDefault::setValue("did_show_help", true);
        play = GameScene::createWithGameMode(GameMode::Normal, stage);
        if (!play) return nullptr;
        // The costs are set before the scene is shown, because the pop-up is laid in the frames
        // that follow and takes its prices from the world.
        play->getGameLayer()->getGameWorld()->setItemCost(costs);
        // Records touches that get through to the course; the buying test expects none while the
        // panel is up.
        below.attach(play->getGameLayer());
        show(play.get());
        // The pop-up need not be there after the first frame, so up to five more are run. If it
        // never comes, the result is null.
        for (int i = 0; i < 5 && !popUp; ++i) {
            popUp = dynamic_cast<ChooseItemLayer*>(play->getChildByTag(GameScene::kTagChooseItem));
            if (!popUp) frames(1);
        }
        return popUp.get();
    }
    // The pop-up alone over an empty scene, for stages that are no whole course.
    ChooseItemLayer* openAlone(const ItemCostMap& costs, int stage) {
        // play is not set here, so world() and indicatorShown(), which go through it, are for use
        // after open().
        engine::Scene* scene = engine::Scene::create();
        popUp = ChooseItemLayer::create(stage, costs);
        if (!popUp) return nullptr;
        scene->addChild(popUp.get(), GameScene::kTagChooseItem, GameScene::kTagChooseItem);
        show(scene);
        return popUp.get();
    }
    GameWorld* world() const { return play->getGameLayer()->getGameWorld(); }
    // A missing indicator and a hidden one both count as not shown.
    bool indicatorShown(ItemType type) const {
        engine::Node* item = play->getItemMenu()->getChildByTag(static_cast<int>(type));
        return item && item->isVisible();
    }
    // The index is the ItemType value: 0 is Slow, 1 is Defender and 2 is Small. The vectors of
    // enabled states use the same order.
    MenuItemChooseButton* button(int i) const { return popUp->getChooseButton(static_cast<ItemType>(i)); }
    std::vector<bool> enabledStates() const {
        std::vector<bool> out;
        for (int i = 0; i < 3; ++i) out.push_back(button(i)->isEnabled());
        return out;
    }
    std::string panelText(int tag) const {
        auto* label = dynamic_cast<engine::Label*>(popUp->getPanel()->getChildByTag(tag));
        return label ? label->getString() : "<none>";
    }

    // These references keep the scene and the pop-up alive after they have left the screen, so a
    // test can still ask the pop-up for its parent once it has been removed.
    engine::RefPtr<GameScene> play;
    engine::RefPtr<ChooseItemLayer> popUp;
    screens_test::Underneath below;
};

const ItemCostMap kCosts{{ItemType::Slow, 100}, {ItemType::Defender, 150}, {ItemType::Small, 200}};

// One purchase tried on one button: the starting coins, the price list, the index of the tapped
// button, and the coins and enabled states expected before and after the tap.
struct BuyCase {
    const char* name;
    int coins;
    ItemCostMap costs;
    int tapped;
    std::vector<bool> before;
    int coinsAfter;
    std::vector<bool> after;
};

// GoogleTest finds this overload by its name and prints the case name in failure messages instead
// of the raw bytes of the struct.
void PrintTo(const BuyCase& c, std::ostream* os) { *os << c.name; }

class ChooseItemBuying : public ChooseItemTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(ChooseItemBuying, ChoosingPaysAndUnchoosingRefunds) {
    const BuyCase& c = GetParam();
    setWallet(c.coins, 0, 0, 0);
    ASSERT_NE(open(c.costs), nullptr);
    EXPECT_EQ(enabledStates(), c.before);
    EXPECT_EQ(panelText(ChooseItemLayer::kTagCoinCount), std::to_string(c.coins));
    const auto type = static_cast<ItemType>(c.tapped);
    // A button is enabled only when its item can be paid for, so the expected state before the tap
    // also tells whether the tap buys anything.
    const bool canBuy = c.before[c.tapped];

    tap(button(c.tapped));
    EXPECT_EQ(coins(), c.coinsAfter);
    EXPECT_EQ(count(type), canBuy ? 1 : 0);
    EXPECT_EQ(button(c.tapped)->isChosen(), canBuy);
    EXPECT_EQ(button(c.tapped)->getChildByTag(MenuItemChooseButton::kTagCheckMark)->isVisible(), canBuy);
    // A chosen button stays enabled even when the coins left no longer cover its price, since
    // tapping it is the way to get the refund.
    EXPECT_EQ(enabledStates(), c.after);
    EXPECT_EQ(panelText(ChooseItemLayer::kTagCoinCount), std::to_string(c.coinsAfter));
    EXPECT_EQ(below.began, 0) << "the panel keeps the course still";

    // The second tap undoes the first. In the case where nothing is affordable both taps meet a
    // disabled button, and the same expectations hold because nothing has changed.
    tap(button(c.tapped));
    EXPECT_EQ(coins(), c.coins);
    EXPECT_EQ(count(type), 0);
    EXPECT_FALSE(button(c.tapped)->isChosen());
    EXPECT_EQ(enabledStates(), c.before);
    EXPECT_EQ(panelText(ChooseItemLayer::kTagCoinCount), std::to_string(c.coins));
}

// With 120 coins and a price of 100, 20 are left and the Slow button stays enabled because it is
// chosen. With exactly 150, the purchase of Defender leaves 0 and disables Slow. In the last case
// 5000 coins still do not enable Small, which has no entry in the price list.
INSTANTIATE_TEST_SUITE_P(
    Coins, ChooseItemBuying,
    ::testing::Values(BuyCase{"OnlyTheCheapestAffordable", 120, kCosts, 0, {true, false, false}, 20, {true, false, false}},
                      BuyCase{"ExactlyThePrice", 150, kCosts, 1, {true, true, false}, 0, {false, true, false}},
                      BuyCase{"EverythingAffordable", 1000, kCosts, 2, {true, true, true}, 800, {true, true, true}},
                      BuyCase{"NothingAffordable", 50, kCosts, 0, {false, false, false}, 50, {false, false, false}},
                      BuyCase{"UnlistedItemNeverSold",
                              5000,
                              {{ItemType::Slow, 100}, {ItemType::Defender, 150}},
                              1,
                              {true, true, false},
                              4850,
                              {true, true, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChooseItemTest, RefusedPurchaseLeavesTheButtonUnchosen) {
    open(kCosts);
    ASSERT_TRUE(button(2)->isEnabled());
    // The coins went elsewhere after the buttons were last brought up to date.
    UserDataManager::getInstance()->getUserData()->coin = 50;
    // The button is still enabled from when there were 1000 coins, so the tap gets as far as the
    // purchase, which fails because 50 is less than 200. The toggle then has to be put back to its
    // unchosen state.
    tap(button(2));
    EXPECT_FALSE(button(2)->isChosen());
    EXPECT_EQ(button(2)->getSelectedIndex(), 0u);
    EXPECT_FALSE(button(2)->getChildByTag(MenuItemChooseButton::kTagCheckMark)->isVisible());
    EXPECT_EQ(coins(), 50);
    EXPECT_EQ(count(ItemType::Small), 0);
    // The refused tap also brings the buttons up to date: 50 coins do not cover even the cheapest
    // price of 100.
    EXPECT_EQ(enabledStates(), (std::vector<bool>{false, false, false}));
}

TEST_F(ChooseItemTest, PricesShowUnderTheirButtons) {
    open({{ItemType::Slow, 100}, {ItemType::Defender, 150}});
    EXPECT_EQ(panelText(21), "100pts");
    EXPECT_EQ(panelText(22), "150pts");
    // An item without a price shows the largest int, the same cost that keeps its button disabled.
    EXPECT_EQ(panelText(23), "2147483647pts");
    for (int i = 0; i < 3; ++i) {
        const engine::Rect buttonBox = worldBox(button(i));
        // Tags 18 to 20 are the price boxes in button order; the texts checked above carry tags 21
        // to 23.
        const engine::Rect priceBox = worldBox(popUp->getPanel()->getChildByTag(18 + i));
        EXPECT_NEAR(priceBox.getMidX(), buttonBox.getMidX(), 0.01f) << i;
        // The y axis points up, so the top of the price box has to be lower than the bottom of the
        // button.
        EXPECT_LT(priceBox.getMaxY(), buttonBox.getMinY()) << i;
    }
}

TEST_F(ChooseItemTest, ItemPaidForEarlierShowsChosenWithoutChargeAndRefundsItsPrice) {
    // Bought in an earlier pop-up whose play never ran; too few coins to buy it again.
    setWallet(40, 0, 1, 0);
    open(kCosts);
    MenuItemChooseButton* defender = button(1);
    // A count above zero in the wallet is what makes the button start as chosen; 40 coins could
    // not have paid the 150.
    EXPECT_TRUE(defender->isChosen());
    EXPECT_EQ(defender->getSelectedIndex(), 1u);
    EXPECT_TRUE(defender->getChildByTag(MenuItemChooseButton::kTagCheckMark)->isVisible());
    EXPECT_EQ(coins(), 40) << "no charge";
    EXPECT_EQ(count(ItemType::Defender), 1);
    // Defender is enabled because it is chosen, though its price is out of reach; the other two
    // cost more than 40.
    EXPECT_EQ(enabledStates(), (std::vector<bool>{false, true, false}));
    const std::vector<std::string> effects = effectsPlayed();
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "SE_Button.mp3"), 1) << "the pre-chosen button's sound";

    tap(defender);
    EXPECT_FALSE(defender->isChosen());
    // The refund is the current price: 40 + 150 = 190. That covers Slow at 100 and Defender at
    // 150, but not Small at 200.
    EXPECT_EQ(coins(), 190);
    EXPECT_EQ(count(ItemType::Defender), 0);
    EXPECT_EQ(enabledStates(), (std::vector<bool>{true, true, false}));
}

TEST_F(ChooseItemTest, ItemBoughtInOnePopUpIsCarriedIntoTheNext) {
    setWallet(500, 0, 0, 0);
    open(kCosts);
    // Pays 200 out of 500. The count stays in the wallet when this pop-up is replaced by the next
    // one.
    tap(button(2));
    ASSERT_EQ(coins(), 300);
    // The play never starts (the app is closed); the next play's pop-up finds the count.
    open(kCosts);
    EXPECT_TRUE(button(2)->isChosen());
    EXPECT_FALSE(button(0)->isChosen());
    EXPECT_FALSE(button(1)->isChosen());
    // Still 300: showing the carried item as chosen must not go through the purchase again.
    EXPECT_EQ(coins(), 300);
    EXPECT_EQ(panelText(ChooseItemLayer::kTagCoinCount), "300");
    EXPECT_EQ(count(ItemType::Small), 1);
}

TEST_F(ChooseItemTest, PlayButtonHandsOverTheItemsAndStartsTheWorldOnce) {
    setWallet(1000, 0, 0, 0);
    open(kCosts);
    tap(button(0));
    // This local hides the member play inside the test; world() and indicatorShown() still use the
    // member.
    engine::Node* play = popUp->getPlayButton();
    ASSERT_NE(play, nullptr);
    tap(play);
    // The first tap disables the button, so the second one must neither play the sound again nor
    // start the world twice.
    tap(play);
    const std::vector<std::string> effects = effectsPlayed();
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "SE_Start.mp3"), 1);
    EXPECT_FALSE(dynamic_cast<engine::MenuItem*>(play)->isEnabled());
    // The play shows only the indicator of the item it has.
    EXPECT_TRUE(indicatorShown(ItemType::Slow));
    EXPECT_FALSE(indicatorShown(ItemType::Defender));
    EXPECT_FALSE(indicatorShown(ItemType::Small));
    ASSERT_NE(world()->getPlayer(), nullptr);
    EXPECT_FLOAT_EQ(world()->getPlayer()->getSpeedFactor(), 0.5f) << "the slower spin is in use";
    // The items are handed over at the tap, but the world starts only once the fade is over.
    EXPECT_EQ(world()->getStatus(), WorldStatus::Waiting) << "until the panel has faded";

    wait(ChooseItemLayer::kFadeSeconds);
    EXPECT_EQ(world()->getStatus(), WorldStatus::Playing);
    // The pop-up removes itself after the fade; popUp still holds a reference, so asking for its
    // parent is valid.
    EXPECT_EQ(popUp->getParent(), nullptr);
    EXPECT_EQ(count(ItemType::Slow), 1) << "the play uses it up, not the pop-up";
}

TEST_F(ChooseItemTest, PanelFadesInAloneOnEntering) {
    open(kCosts);
    engine::Node* panel = popUp->getPanel();
    // The fade has begun but not finished after the frames that open() runs.
    EXPECT_LT(panel->getOpacity(), 255);
    // The displayed opacity would include the parent's if it were passed down; 255 shows that the
    // panel fades without its children.
    EXPECT_EQ(panel->getChildByTag(ChooseItemLayer::kTagCoinCount)->getDisplayedOpacity(), 255)
        << "the panel's children are not faded";
    wait(ChooseItemLayer::kFadeSeconds);
    EXPECT_EQ(panel->getOpacity(), 255);
}

TEST_F(ChooseItemTest, StageMapGivesTheHeadingBonusesAndCoursePicture) {
    open(kCosts, 1);
    EXPECT_EQ(panelText(ChooseItemLayer::kTagStageNumber), "1");
    // Stage 1: bonus_2.0 = 17, bonus_1.5 = 25.
    EXPECT_FLOAT_EQ(popUp->getBonusHigh(), 17.0f);
    EXPECT_FLOAT_EQ(popUp->getBonusLow(), 25.0f);
    engine::Node* panel = popUp->getPanel();
    engine::Node* left = nullptr;
    engine::Node* right = nullptr;
    for (engine::Node* child : panel->getChildren()) {
        // Two boxes share this tag, so the anchor tells them apart. An anchor x of 1 pins a box by
        // its right edge, which puts it on the left side of the panel.
        if (child->getTag() != ChooseItemLayer::kTagDetailBox) continue;
        (child->getAnchorPoint().x == 1.0f ? left : right) = child;
    }
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    auto* high = dynamic_cast<engine::Label*>(right->getChildByTag(ChooseItemLayer::kTagBonusHigh));
    auto* low = dynamic_cast<engine::Label*>(right->getChildByTag(ChooseItemLayer::kTagBonusLow));
    ASSERT_NE(high, nullptr);
    ASSERT_NE(low, nullptr);
    EXPECT_EQ(high->getString(), "17");
    EXPECT_EQ(low->getString(), "25");
    // The y axis points up, so the higher bonus stands above the lower one.
    EXPECT_GT(high->getPositionY(), low->getPositionY());
    // Each value is followed by its factor picture, apart from it and inside the box.
    std::vector<engine::Node*> factors;
    // Both factor pictures have the same tag and differ by child order alone: the first belongs to
    // the high bonus and the second to the low one.
    for (engine::Node* child : right->getChildren()) {
        if (child->getTag() == ChooseItemLayer::kTagBonusFactor) factors.push_back(child);
    }
    ASSERT_EQ(factors.size(), 2u);
    const engine::Size boxSize = right->getContentSize();
    for (auto [label, factor] : {std::pair{high, factors[0]}, std::pair{low, factors[1]}}) {
        const engine::Rect l = label->getBoundingBox();
        const engine::Rect x = factor->getBoundingBox();
        // The picture starts no further left than the end of its text, so a longer number must
        // push it along rather than run under it.
        EXPECT_GE(x.getMinX(), l.getMaxX());
        EXPECT_LE(x.getMaxX(), boxSize.width);
        EXPECT_GE(x.getMinY(), 0.0f);
    }
    // The two rows may touch but not overlap; the 0.01 allows for float rounding.
    EXPECT_LE(factors[1]->getBoundingBox().getMaxY(), factors[0]->getBoundingBox().getMinY() + 0.01f);

    // The picture fills the box along the course's longer side, at three quarters.
    const std::vector<engine::Vec2>& outline = popUp->getCourseOutline();
    // Fewer than three points would enclose no area to draw.
    ASSERT_GE(outline.size(), 3u);
    // Finds the bounds of the outline, whose width and height decide which side of the box the
    // picture has to fill.
    float minX = outline[0].x, maxX = minX, minY = outline[0].y, maxY = minY;
    for (const engine::Vec2& p : outline) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    const float w = maxX - minX, h = maxY - minY;
    auto* picture = dynamic_cast<engine::Sprite*>(left->getChildByTag(ChooseItemLayer::kTagCoursePicture));
    ASSERT_NE(picture, nullptr);
    const engine::Size box = left->getContentSize();
    // One factor is used for both sides, so the course keeps its proportions. A wide course is
    // fitted to the box width; a tall or square one is fitted to its height.
    const float f = w > h ? box.width / w : box.height / h;
    // Both sides are cut down to whole numbers, so the test has to truncate as well and not round.
    EXPECT_EQ(picture->getContentSize(),
              engine::Size(static_cast<float>(static_cast<int>(w * f)), static_cast<float>(static_cast<int>(h * f))));
    // Checks the same size without repeating the formula: the cut to a whole number can cost less
    // than one point on the longer side.
    EXPECT_NEAR(w > h ? picture->getContentSize().width : picture->getContentSize().height,
                w > h ? box.width : box.height, 1.0f);
    // The picture is made at the full box size and then shown at this scale, which leaves a margin
    // around the course.
    EXPECT_FLOAT_EQ(picture->getScale(), 0.75f);
    EXPECT_EQ(picture->getPosition(), engine::Vec2(box.width / 2, box.height / 2));
}

// Stage maps written for one test, found as "data/stage_NN.tmx" ahead of the real ones.
class ChooseItemMaps : public ChooseItemTest {
protected:
    void SetUp() override {
        ChooseItemTest::SetUp();
        // The process id and the test name keep test runs that happen at the same time from
        // writing into each other's maps.
        dir_ = std::filesystem::temp_directory_path() /
               ("pelmora_choose_maps_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_ / "data");
        // The test's directory comes first so that its maps are found before any others. The usual
        // paths stay behind it, since the pop-up still needs its pictures.
        std::vector<std::string> paths = {dir_.string()};
        paths.insert(paths.end(), screens_test::kSearchPaths.begin(), screens_test::kSearchPaths.end());
        engine::FileUtils::getInstance()->setSearchPaths(paths);
    }
    void TearDown() override {
        ChooseItemTest::TearDown();
        std::filesystem::remove_all(dir_);
    }
    // A 20 x 20 map of 32-pixel tiles with the given object groups.
    void writeStage(int stage, const std::string& groups) {
        char name[32];
        // Two digits with a leading zero, so stage 7 would become "stage_07.tmx".
        std::snprintf(name, sizeof name, "stage_%02d.tmx", stage);
        std::ofstream out(dir_ / "data" / name);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"20\" "
               "height=\"20\" tilewidth=\"32\" tileheight=\"32\" infinite=\"0\" nextlayerid=\"9\" "
               "nextobjectid=\"9\">\n"
            << groups << "</map>\n";
    }
    // The points are offsets from the object at (64, 600). In the map file y grows downwards, so
    // negative y values go up from there.
    static std::string outline(const std::string& points) {
        return " <objectgroup id=\"1\" name=\"main_shape\">\n  <object id=\"1\" name=\"course\" x=\"64\" "
               "y=\"600\">\n   <polyline points=\"" +
               points + "\"/>\n  </object>\n </objectgroup>\n";
    }
    // The bonus values are properties of the goal object. A test passes the property lines it
    // wants and can leave one out.
    static std::string goal(const std::string& properties) {
        return " <objectgroup id=\"2\" name=\"goal_area\">\n  <object id=\"2\" name=\"goal_area\" x=\"64\" "
               "y=\"100\" width=\"400\" height=\"32\">\n   <properties>\n" +
               properties + "   </properties>\n  </object>\n </objectgroup>\n";
    }
    // Same rule as in the stage map test: the box pinned by its right edge is the left one. The
    // result is null when there is no such box.
    engine::Node* leftBox() const {
        for (engine::Node* child : popUp->getPanel()->getChildren()) {
            if (child->getTag() == ChooseItemLayer::kTagDetailBox && child->getAnchorPoint().x == 1.0f) return child;
        }
        return nullptr;
    }
    engine::Node* rightBox() const {
        for (engine::Node* child : popUp->getPanel()->getChildren()) {
            if (child->getTag() == ChooseItemLayer::kTagDetailBox && child->getAnchorPoint().x == 0.0f) return child;
        }
        return nullptr;
    }
    // The bonus labels are children of the right box, not of the panel, so panelText() would not
    // find them.
    std::string bonusText(int tag) const {
        auto* label = dynamic_cast<engine::Label*>(rightBox()->getChildByTag(tag));
        return label ? label->getString() : "<none>";
    }

private:
    std::filesystem::path dir_;
};

TEST_F(ChooseItemMaps, WideCourseFillsTheBoxWidthAndSquareOneItsHeight) {
    // 400 x 200 pixels and 300 x 300 pixels, closed by repeating the first point.
    writeStage(91, outline("0,0 400,0 400,-200 0,-200 0,0"));
    writeStage(92, outline("0,0 300,0 300,-300 0,-300"));
    openAlone(kCosts, 91);
    // Stage 91 lists five points with the last equal to the first, so four remain.
    EXPECT_EQ(popUp->getCourseOutline().size(), 4u) << "the repeated last point is dropped";
    engine::Size box = leftBox()->getContentSize();
    auto* wide = dynamic_cast<engine::Sprite*>(leftBox()->getChildByTag(ChooseItemLayer::kTagCoursePicture));
    ASSERT_NE(wide, nullptr);
    // The course is twice as wide as it is high. Scaled to the full box width, its height is half
    // of that width, and both are cut to whole numbers.
    EXPECT_EQ(wide->getContentSize(), engine::Size(static_cast<float>(static_cast<int>(box.width)),
                                                   static_cast<float>(static_cast<int>(box.width / 2))));

    openAlone(kCosts, 92);
    // The second openAlone() has built a new pop-up, so the box has to be looked up again.
    box = leftBox()->getContentSize();
    auto* square = dynamic_cast<engine::Sprite*>(leftBox()->getChildByTag(ChooseItemLayer::kTagCoursePicture));
    ASSERT_NE(square, nullptr);
    // At 300 x 300 the width is not greater than the height, so the height rule applies and both
    // sides equal the box height.
    EXPECT_EQ(square->getContentSize(), engine::Size(static_cast<float>(static_cast<int>(box.height)),
                                                     static_cast<float>(static_cast<int>(box.height))));
}

TEST_F(ChooseItemMaps, BonusValuesRoundToWholeSeconds) {
    // 30.6 goes up to 31 and 44.4 goes down to 44, so one value catches plain truncation and the
    // other catches rounding up.
    writeStage(93, outline("0,0 400,0 400,-200") +
                       goal("    <property name=\"bonus_2.0\" type=\"float\" value=\"30.6\"/>\n"
                            "    <property name=\"bonus_1.5\" type=\"float\" value=\"44.4\"/>\n"));
    openAlone(kCosts, 93);
    EXPECT_EQ(bonusText(ChooseItemLayer::kTagBonusHigh), "31");
    EXPECT_EQ(bonusText(ChooseItemLayer::kTagBonusLow), "44");
}

TEST_F(ChooseItemMaps, MissingBonusesReadZeroAndAShapeWithoutPointsDrawsNothing) {
    // This course object has a size but no polyline, and its goal lacks bonus_1.5. Stage 95 below
    // is the reverse: it has an outline and no goal object at all.
    writeStage(94, " <objectgroup id=\"1\" name=\"main_shape\">\n  <object id=\"1\" name=\"course\" x=\"64\" "
                   "y=\"600\" width=\"10\" height=\"10\"/>\n </objectgroup>\n" +
                       goal("    <property name=\"bonus_2.0\" type=\"float\" value=\"12\"/>\n"));
    writeStage(95, outline("0,0 400,0 400,-200"));
    openAlone(kCosts, 94);
    EXPECT_EQ(bonusText(ChooseItemLayer::kTagBonusHigh), "12");
    EXPECT_EQ(bonusText(ChooseItemLayer::kTagBonusLow), "0");
    EXPECT_TRUE(popUp->getCourseOutline().empty());
    // With no outline the box itself is still laid out, but no picture is put in it.
    EXPECT_EQ(leftBox()->getChildByTag(ChooseItemLayer::kTagCoursePicture), nullptr);
    openAlone(kCosts, 95);
    EXPECT_EQ(bonusText(ChooseItemLayer::kTagBonusHigh), "0");
    EXPECT_EQ(bonusText(ChooseItemLayer::kTagBonusLow), "0");
    // The missing goal costs only the bonus values; the picture depends on the outline alone.
    EXPECT_NE(leftBox()->getChildByTag(ChooseItemLayer::kTagCoursePicture), nullptr);
}

TEST_F(ChooseItemMaps, UnreadableStageStillSellsItems) {
    openAlone(kCosts, 96);  // no such map anywhere
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(leftBox()->getChildByTag(ChooseItemLayer::kTagCoursePicture), nullptr);
    // Buying rests on the price list given to the pop-up and not on the map, so it works as usual:
    // 1000 - 100 = 900.
    tap(button(0));
    EXPECT_TRUE(button(0)->isChosen());
    EXPECT_EQ(coins(), 900);
}

// One phone to try: its frame size, and the scale the panel is expected to have on it.
struct PopUpScreen {
    const char* name;
    float frameW, frameH;
    float panelScale;
};

void PrintTo(const PopUpScreen& c, std::ostream* os) { *os << c.name; }

class ChooseItemLayout : public ChooseItemTest, public ::testing::WithParamInterface<PopUpScreen> {
protected:
    // Gives the fixture the frame of the current case, so the tests of this class run once for
    // each phone listed below.
    engine::Size frameSize() const override { return engine::Size(GetParam().frameW, GetParam().frameH); }
};

TEST_P(ChooseItemLayout, EverythingSitsInsideThePanelWithoutOverlap) {
    open(kCosts, 12);
    engine::Node* panel = popUp->getPanel();
    EXPECT_FLOAT_EQ(panel->getScale(), GetParam().panelScale);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // worldBox() takes the panel's scale into account, so the boxes compared below are in the same
    // coordinates as the window.
    const engine::Rect panelBox = worldBox(panel);
    EXPECT_NEAR(panelBox.getMidX(), win.width / 2, 0.01f);
    EXPECT_NEAR(panelBox.getMidY(), win.height / 2, 0.01f);
    EXPECT_GE(panelBox.getMinY(), 0.0f);
    EXPECT_LE(panelBox.getMaxY(), win.height);
    EXPECT_GE(panelBox.getMinX(), 0.0f);
    EXPECT_LE(panelBox.getMaxX(), win.width);

    // The blocks from top to bottom do not run into each other.
    std::vector<engine::Rect> blocks;
    for (int tag : {ChooseItemLayer::kTagStageHeading, ChooseItemLayer::kTagDetailBox, ChooseItemLayer::kTagCoinBox,
                    ChooseItemLayer::kTagItemHeading}) {
        blocks.push_back(worldBox(panel->getChildByTag(tag)));
    }
    // The order of the list explains the indexes in failure messages: 0 to 3 are the tagged
    // blocks, 4 to 6 the buttons, 7 to 9 the price boxes, and 10 the play button.
    for (int i = 0; i < 3; ++i) blocks.push_back(worldBox(button(i)));
    for (int i = 0; i < 3; ++i) blocks.push_back(worldBox(panel->getChildByTag(18 + i)));
    blocks.push_back(worldBox(popUp->getPlayButton()));
    for (size_t i = 0; i < blocks.size(); ++i) {
        const engine::Rect& a = blocks[i];
        EXPECT_GE(a.getMinX(), panelBox.getMinX() - 0.01f) << i;
        EXPECT_LE(a.getMaxX(), panelBox.getMaxX() + 0.01f) << i;
        EXPECT_GE(a.getMinY(), panelBox.getMinY() - 0.01f) << i;
        EXPECT_LE(a.getMaxY(), panelBox.getMaxY() + 0.01f) << i;
        // Starting at i + 1 compares each pair once and never a block with itself; 11 blocks make
        // 55 pairs.
        for (size_t j = i + 1; j < blocks.size(); ++j) {
            const engine::Rect& b = blocks[j];
            // Boxes may touch (the play button's box meets the price boxes within a tenth of a point).
            constexpr float kTouch = 0.25f;
            // Two boxes are apart when they are separated along at least one axis, so neighbours
            // in a row may share their heights. The margin lets edges overlap by up to a quarter
            // point.
            const bool apart = a.getMaxX() <= b.getMinX() + kTouch || b.getMaxX() <= a.getMinX() + kTouch ||
                               a.getMaxY() <= b.getMinY() + kTouch || b.getMaxY() <= a.getMinY() + kTouch;
            EXPECT_TRUE(apart) << i << " and " << j << ": " << a.getMinY() << ".." << a.getMaxY() << " / " << b.getMinY()
                               << ".." << b.getMaxY();
        }
    }
    // The coin count with its icon and unit stays inside the coin box.
    const engine::Rect coinBox = worldBox(panel->getChildByTag(ChooseItemLayer::kTagCoinBox));
    // Only the horizontal limits are checked, because the count grows sideways with its digits and
    // carries the unit along.
    for (int tag : {ChooseItemLayer::kTagCoinIcon, ChooseItemLayer::kTagCoinCount, ChooseItemLayer::kTagCoinUnit}) {
        const engine::Rect r = worldBox(panel->getChildByTag(tag));
        EXPECT_GE(r.getMinX(), coinBox.getMinX()) << tag;
        EXPECT_LE(r.getMaxX(), coinBox.getMaxX()) << tag;
    }
    // The items are 15 points apart (scaled with the panel).
    EXPECT_NEAR(worldBox(button(1)).getMinX() - worldBox(button(0)).getMaxX(), 15.0f * GetParam().panelScale, 0.05f);
}

// The last frame is the widest for its height, at 0.75 against about 0.67 and 0.56, and there the
// panel is drawn at 0.9. The gap between items then shrinks from 15 to 13.5 points.
INSTANTIATE_TEST_SUITE_P(Phones, ChooseItemLayout,
                         ::testing::Values(PopUpScreen{"Frame640x960", 640, 960, 1.0f},
                                           PopUpScreen{"Frame1080x1920", 1080, 1920, 1.0f},
                                           PopUpScreen{"WideFrame1536x2048", 1536, 2048, 0.9f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChooseItemTest, SlowPictureTurnsSlowlyForFourSecondsThenFastForOne) {
    open(kCosts);
    engine::Node* top = button(0)->getChildByName(MenuItemChooseButton::kRotateName);
    ASSERT_NE(top, nullptr);
    // Looks the action up on each call, so the reading is the speed at that moment. Tag 104 must
    // belong to a running Speed action, or the cast gives null.
    auto speed = [top] { return dynamic_cast<engine::Speed*>(top->getActionByTag(104))->getSpeed(); };
    EXPECT_FLOAT_EQ(speed(), 1.0f);
    wait(4.0f);
    EXPECT_FLOAT_EQ(speed(), 3.0f);
    wait(1.0f);
    EXPECT_FLOAT_EQ(speed(), 1.0f);
    // This is 8.5 seconds after the start and 3.5 into the second slow stretch, which shows that
    // the cycle repeats with the same lengths.
    wait(3.5f);
    EXPECT_FLOAT_EQ(speed(), 1.0f);
}

TEST_F(ChooseItemTest, SmallPictureNarrowsAndWidensWithPausesBetween) {
    open(kCosts);
    MenuItemChooseButton* small = button(static_cast<int>(ItemType::Small));
    engine::Node* top = small->getChildByTag(MenuItemChooseButton::kTagPictureTop);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(small->getChildByTag(MenuItemChooseButton::kTagPicture), nullptr);
    EXPECT_EQ(small->getChildByName(MenuItemChooseButton::kRotateName), nullptr);  // it does not turn
    wait(1.0f);  // in the pause after narrowing
    // Just the width is halved; the height stays as it is.
    EXPECT_FLOAT_EQ(top->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(top->getScaleY(), 1.0f);
    // 2.5 seconds after the start. Both readings fall inside pauses, where the scale stands still
    // and can be compared exactly.
    wait(1.5f);  // in the pause after widening again
    EXPECT_FLOAT_EQ(top->getScaleX(), 1.0f);
}

TEST_F(ChooseItemTest, PressedButtonEasesSmallerAndBackAtItsRestingScale) {
    open(kCosts);
    MenuItemChooseButton* slow = button(0);
    const engine::Vec2 at = screens_test::worldCentre(slow);
    finger.began(at);
    // Long enough for the press to reach its full effect of 0.9.
    wait(0.1f);
    EXPECT_FLOAT_EQ(slow->getScale(), 0.9f);
    finger.ended(at);
    // Read before any further frame runs, so the release itself must put the scale back to 1.
    EXPECT_FLOAT_EQ(slow->getScale(), 1.0f);
    // Lets time pass to show that no leftover easing moves the scale away from its resting value.
    wait(0.1f);
    EXPECT_FLOAT_EQ(slow->getScale(), 1.0f);
    // Letting go at the same point counts as a tap, so the item has been chosen as well.
    EXPECT_TRUE(slow->isChosen());
}

// A picture of the pop-up as a player sees it, compared with its reference picture.
TEST_P(ChooseItemLayout, Screenshot) {
    setWallet(1234, 0, 0, 0);
    open(kCosts, 12);
    // Buys Defender for 150, so the picture shows 1084 coins and one button with its check mark.
    tap(button(1));
    // Gives the panel's fade and the button's easing time to run before the picture is taken.
    wait(0.5f);
    const engine::Size frame = frameSize();
    const auto dir = std::filesystem::path(PELMORA_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    // The frame size is part of the name, as in "choose_item_640x960.png", so the phones do not
    // overwrite each other's pictures. The name without its extension also selects the reference
    // picture.
    const auto path = dir / ("choose_item_" + std::to_string(static_cast<int>(frame.width)) + "x" +
                             std::to_string(static_cast<int>(frame.height)) + ".png");
    ASSERT_TRUE(Screenshot::write(path.string(), play.get()));
    EXPECT_TRUE(test_support::matchesReference(path.string(), path.stem().string()));
}

}  // namespace
}  // namespace pelmora
