// The run report: built-in fields, contributors, report sources in the scene, the visible buttons,
// the shown labels and pictures, and JSON with sorted keys.
#include "game/app/run_report.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/core/scene.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/ui/menu.h"
#include "engine/ui/menu_item_sprite.h"
#include "engine/ui/menu_item_toggle.h"
#include "tests/game/app/test_frames.h"

namespace pelmora {
namespace {

// Builds small scenes by hand, collects a report from them and checks the resulting map of values,
// and last the JSON text made from such a map. The layer here plays the part of a game screen that
// adds its own fields when the report finds it in the scene. Buttons, labels and pictures are made
// from test sprite frames and a real font. Contributors, sprite frames and the director are shared
// by the process, so the fixture prepares them before each test and clears them afterwards.
class ReportingLayer : public engine::Layer, public RunReportSource {
public:
    static ReportingLayer* create() {
        auto* layer = new ReportingLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }
    void addRunReportFields(engine::ValueMap& report) const override {
        engine::ValueMap world;
        world["status"] = engine::Value("Playing");
        world["gameTime"] = engine::Value(1.5f);
        report["world"] = engine::Value(world);
        report["stage"] = engine::Value(7);
    }
};

// The named frames must be in the cache before a test makes sprites from them, so SetUp adds them
// after resetting the director.
class RunReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->reset();
        testing::addTestFrames({"title_btn_start.png", "title_btn_help.png"});
    }
    void TearDown() override {
        // Contributors stay registered until removed, and those in the tests refer to local
        // variables of a finished test body, so none may be left for the next test.
        for (const std::string& name : RunReport::getContributorNames()) RunReport::removeContributor(name);
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::Director::getInstance()->reset();
    }
    // Both faces use the same frame, so the reported name does not depend on which of them is
    // showing.
    static engine::MenuItemSprite* button(const char* frame) {
        return engine::MenuItemSprite::create(engine::Sprite::createWithSpriteFrameName(frame),
                                              engine::Sprite::createWithSpriteFrameName(frame), nullptr);
    }
};

TEST_F(RunReportTest, ContributorsRunInOrderAndReplaceByName) {
    std::vector<std::string> order;
    RunReport::addContributor("save", [&](engine::ValueMap& r) {
        order.push_back("save");
        r["coins"] = engine::Value(1000);
    });
    RunReport::addContributor("override", [&](engine::ValueMap& r) {
        order.push_back("override");
        r["scene"] = engine::Value("Replaced");
    });
    // Registering a name again swaps the function but keeps its place: "save2" still runs before
    // "override", and the first "save" function is not called at all.
    RunReport::addContributor("save", [&](engine::ValueMap& r) {
        order.push_back("save2");
        r["coins"] = engine::Value(1200);
    });
    // A null scene is allowed; the report still has its frame number and an empty button list.
    const engine::ValueMap report = RunReport::collect(42, nullptr);
    EXPECT_EQ(order, (std::vector<std::string>{"save2", "override"}));
    EXPECT_EQ(report.at("frame").asInt(), 42);
    EXPECT_EQ(report.at("coins").asInt(), 1200);
    // Contributors run after the built-in fields are set, so one of them can overwrite "scene".
    EXPECT_EQ(report.at("scene").asString(), "Replaced");
    EXPECT_TRUE(report.at("buttons").asValueVector().empty());
    RunReport::removeContributor("override");
    EXPECT_EQ(RunReport::getContributorNames(), std::vector<std::string>{"save"});
}

TEST_F(RunReportTest, NamesTheSceneByItsScreenAndTakesFieldsFromSourcesInIt) {
    engine::Scene* scene = engine::Scene::create();
    // A scene without children goes by its own class name; once a layer is added, the layer's
    // class name is used instead.
    EXPECT_EQ(RunReport::describeScene(scene), "Scene");
    scene->addChild(ReportingLayer::create());
    EXPECT_EQ(RunReport::describeScene(scene), "ReportingLayer");
    const engine::ValueMap report = RunReport::collect(3, scene);
    EXPECT_EQ(report.at("stage").asInt(), 7);
    EXPECT_EQ(report.at("world").asValueMap().at("status").asString(), "Playing");
    // No scene gives an empty name.
    EXPECT_EQ(RunReport::describeScene(nullptr), "");
}

TEST_F(RunReportTest, ListsVisibleButtonsWithFrameRectangleAndState) {
    engine::Scene* scene = engine::Scene::create();
    engine::MenuItemSprite* start = button("title_btn_start.png");
    engine::MenuItemSprite* help = button("title_btn_help.png");
    engine::MenuItemSprite* hidden = button("title_btn_help.png");
    start->setPosition({160, 200});  // frames are 20 x 10, anchored in the middle
    help->setPosition({50, 60});
    // A disabled button is still listed, with "enabled" false; only hiding removes it.
    help->setEnabled(false);
    engine::Menu* menu = engine::Menu::create(start, help);
    // With the menu at the origin, the positions of its items are also scene positions.
    menu->setPosition({0, 0});
    scene->addChild(menu);
    engine::Menu* hiddenMenu = engine::Menu::create(hidden);
    // The item itself stays visible. It must be left out because its menu is hidden, so visibility
    // has to be judged through the parents.
    hiddenMenu->setVisible(false);
    scene->addChild(hiddenMenu);

    const engine::ValueVector buttons = RunReport::collect(0, scene).at("buttons").asValueVector();
    ASSERT_EQ(buttons.size(), 2u);
    const engine::ValueMap& a = buttons[0].asValueMap();
    EXPECT_EQ(a.at("frame").asString(), "title_btn_start.png");
    // x and y are the lower left corner, not the centre: 160 - 20 / 2 = 150 and 200 - 10 / 2 =
    // 195.
    EXPECT_FLOAT_EQ(a.at("x").asFloat(), 150);
    EXPECT_FLOAT_EQ(a.at("y").asFloat(), 195);
    EXPECT_FLOAT_EQ(a.at("w").asFloat(), 20);
    EXPECT_FLOAT_EQ(a.at("h").asFloat(), 10);
    EXPECT_TRUE(a.at("enabled").asBool());
    const engine::ValueMap& b = buttons[1].asValueMap();
    EXPECT_EQ(b.at("frame").asString(), "title_btn_help.png");
    EXPECT_FALSE(b.at("enabled").asBool());
}

TEST_F(RunReportTest, LeavesOutButtonsScrolledWhollyOffTheScreen) {
    engine::Director* director = engine::Director::getInstance();
    director->setFrameSize({640, 960});
    // The frame is exactly twice the design size both ways, so the visible area is 320 x 480
    // points. TearDown's reset of the director ends this setting.
    director->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::FixedWidth);
    engine::Scene* scene = engine::Scene::create();
    engine::MenuItemSprite* shown = button("title_btn_start.png");
    engine::MenuItemSprite* nextPage = button("title_btn_help.png");
    engine::MenuItemSprite* halfIn = button("title_btn_help.png");
    shown->setPosition({160, 240});
    // Reaches from 376 to 396, wholly to the right of the edge at 320.
    nextPage->setPosition({386, 240});  // a page to the right, 20 x 10 frames anchored in the middle
    // Reaches from -15 to 5, so a strip 5 points wide is on the screen.
    halfIn->setPosition({-5, 240});     // straddling the left edge: still tappable
    engine::Menu* menu = engine::Menu::create(shown, nextPage, halfIn);
    menu->setPosition({0, 0});
    scene->addChild(menu);

    const engine::ValueVector buttons = RunReport::collect(0, scene).at("buttons").asValueVector();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_FLOAT_EQ(buttons[0].asValueMap().at("x").asFloat(), 150);
    // The rectangle is reported whole, with its negative x, and not cut off at the screen's edge.
    EXPECT_FLOAT_EQ(buttons[1].asValueMap().at("x").asFloat(), -15);
}

TEST_F(RunReportTest, AToggleIsOneButtonShowingItsSelectedFace) {
    engine::Scene* scene = engine::Scene::create();
    engine::MenuItemToggle* toggle = engine::MenuItemToggle::createWithCallback(
        nullptr, button("title_btn_start.png"), button("title_btn_help.png"));
    // Picks the second face, so the expected frame differs from the one a fresh toggle would most
    // simply show.
    toggle->setSelectedIndex(1);
    engine::Menu* menu = engine::Menu::create(toggle);
    scene->addChild(menu);
    const engine::ValueVector buttons = RunReport::collect(0, scene).at("buttons").asValueVector();
    // The toggle holds two items made as buttons, yet it must count once.
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0].asValueMap().at("frame").asString(), "title_btn_help.png");
}

TEST_F(RunReportTest, ListsShownLabelsWithCentresAndEachShownPictureOnce) {
    engine::Scene* scene = engine::Scene::create();
    const std::string font = std::string(PELMORA_RESOURCE_DIR) + "/fonts/Tamelo_Basic.ttf";
    engine::Label* score = engine::Label::createWithTTF("2000pts", font, 12);
    engine::Label* faded = engine::Label::createWithTTF("faded", font, 12);
    engine::Label* underHidden = engine::Label::createWithTTF("hidden", font, 12);
    // Checked before use, as the labels depend on a font file that has to be found.
    ASSERT_TRUE(score && faded && underHidden);
    // Anchored at its lower left corner, so the centre the report should give is the position plus
    // half the size, which the checks below work out from the label itself.
    score->setAnchorPoint({0, 0});
    score->setPosition({100, 40});
    // Still visible by its flag, but fully transparent, and so expected to be left out.
    faded->setOpacity(0);
    engine::Node* hiddenParent = engine::Node::create();
    hiddenParent->setVisible(false);
    // The label's own flag is on; only its parent hides it.
    hiddenParent->addChild(underHidden);
    // Two sprites with the same frame, to show that a picture is listed once however many sprites
    // use it.
    for (const char* frame : {"title_btn_start.png", "title_btn_start.png"}) {
        scene->addChild(engine::Sprite::createWithSpriteFrameName(frame));
    }
    engine::Sprite* badge = engine::Sprite::createWithSpriteFrameName("title_btn_help.png");
    badge->setVisible(false);
    scene->addChild(badge);
    scene->addChild(score);
    scene->addChild(faded);
    scene->addChild(hiddenParent);

    const engine::ValueMap report = RunReport::collect(0, scene);
    const engine::ValueVector labels = report.at("labels").asValueVector();
    ASSERT_EQ(labels.size(), 1u);
    const engine::ValueMap& shown = labels[0].asValueMap();
    EXPECT_EQ(shown.at("text").asString(), "2000pts");
    EXPECT_FLOAT_EQ(shown.at("x").asFloat(), 100 + score->getContentSize().width / 2);
    EXPECT_FLOAT_EQ(shown.at("y").asFloat(), 40 + score->getContentSize().height / 2);
    const engine::ValueVector pictures = report.at("pictures").asValueVector();
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].asString(), "title_btn_start.png");

    // The same scene is collected again, so the new entry comes from this change alone.
    badge->setVisible(true);
    const engine::ValueVector both = RunReport::collect(0, scene).at("pictures").asValueVector();
    ASSERT_EQ(both.size(), 2u);
    // The names are expected in alphabetical order: the help picture comes first although its
    // sprite was added after the others.
    EXPECT_EQ(both[0].asString(), "title_btn_help.png");
    EXPECT_EQ(both[1].asString(), "title_btn_start.png");
}

TEST_F(RunReportTest, JsonHasSortedKeysAndReadsBack) {
    engine::ValueMap report;
    // Filled in with the last key first, so the order in the text cannot simply follow insertion.
    report["zeta"] = engine::Value(1);
    report["alpha"] = engine::Value("a \"quoted\" text");
    engine::ValueMap nested;
    // The inner map is also filled in reverse, since sorting has to reach nested maps too.
    nested["y"] = engine::Value(2.5f);
    nested["x"] = engine::Value(true);
    report["mid"] = engine::Value(nested);
    report["list"] = engine::Value(engine::ValueVector{engine::Value(1), engine::Value(2)});
    const std::string json = RunReport::toJson(report);
    // Order is checked by comparing where each quoted key starts in the text.
    EXPECT_LT(json.find("\"alpha\""), json.find("\"list\""));
    EXPECT_LT(json.find("\"mid\""), json.find("\"zeta\""));
    EXPECT_LT(json.find("\"x\""), json.find("\"y\""));
    rapidjson::Document doc;
    // Parsing the text again proves that the inner quotes were escaped, which a search for
    // substrings would not show.
    doc.Parse(json.c_str());
    ASSERT_FALSE(doc.HasParseError());
    EXPECT_STREQ(doc["alpha"].GetString(), "a \"quoted\" text");
    // 2.5 is exact in both float and double, so nothing is lost on the way.
    EXPECT_DOUBLE_EQ(doc["mid"]["y"].GetDouble(), 2.5);
    EXPECT_EQ(doc["list"][1].GetInt(), 2);
}

}  // namespace
}  // namespace pelmora
