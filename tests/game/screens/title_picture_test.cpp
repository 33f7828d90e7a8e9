// Pictures of the title, its help overlay and both stage-select pages drawn by the software
// renderer at two phone frames, kept in the build tree for a look. Each check hides the button a
// finger would press and sees the picture change exactly where the tap lands.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/nodes/label.h"
#include "engine/render/renderer.h"
#include "engine/render/software_render_backend.h"
#include "engine/ui/menu_item_sprite.h"
#include "game/save/private_user_default.h"
#include "game/screens/help_layer.h"
#include "game/screens/select_stage_layer.h"
#include "game/screens/title_layer.h"
#include "widgets_screen_fixture.h"

namespace pelmora {
namespace {

struct FrameCase {
    const char* name;
    float w, h;
};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class ScreenPictures : public screens_test::ScreenFixture, public ::testing::WithParamInterface<FrameCase> {
protected:
    engine::Size frameSize() const override { return engine::Size(GetParam().w, GetParam().h); }

    // Draws the running scene as the screen shows it; saved when `file` is given.
    engine::Image draw(const std::string& file = {}) {
        engine::Director* director = engine::Director::getInstance();
        const engine::Size frame = director->getFrameSize();
        const engine::Size win = director->getWinSize();
        engine::SoftwareRenderBackend backend(static_cast<int>(frame.width), static_cast<int>(frame.height));
        EXPECT_TRUE(backend.isValid());
        backend.setDesignMapping(win.width, win.height, frame.width / win.width);
        engine::Renderer renderer(&backend);
        renderer.beginFrame();
        running()->visit(renderer, engine::AffineTransform::IDENTITY);
        renderer.endFrame();
        if (!file.empty()) {
            const std::filesystem::path dir = std::filesystem::path(PELMORA_BINARY_DIR) / "screenshots";
            std::filesystem::create_directories(dir);
            EXPECT_TRUE(backend.savePng((dir / (file + "_" + GetParam().name + ".png")).string()));
        }
        return backend.readPixels();
    }
    // The pixel under a design point.
    engine::Pixel at(const engine::Image& image, engine::Vec2 p) const {
        const float scale = GetParam().w / engine::Director::getInstance()->getWinSize().width;
        const int x = static_cast<int>(p.x * scale);
        const int y = static_cast<int>(GetParam().h - 1 - p.y * scale);
        return image.getPixel(x, y);
    }
    // The node is drawn where a finger would press it: hiding it changes that pixel.
    void expectDrawnWhereTapped(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Vec2 centre = screens_test::worldCentre(node);
        const engine::Pixel shown = at(draw(), centre);
        node->setVisible(false);
        const engine::Pixel hidden = at(draw(), centre);
        node->setVisible(true);
        EXPECT_NE(shown, hidden) << "nothing drawn at (" << centre.x << ", " << centre.y << ")";
    }
    // Text has gaps at its centre: somewhere inside the node's box the picture must change.
    void expectDrawnInside(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Rect box = screens_test::worldBox(node);
        const engine::Image shown = draw();
        node->setVisible(false);
        const engine::Image hidden = draw();
        node->setVisible(true);
        int changed = 0;
        for (float y = box.getMinY() + 0.5f; y < box.getMaxY(); y += 0.5f) {
            for (float x = box.getMinX() + 0.5f; x < box.getMaxX(); x += 0.5f) {
                changed += at(shown, {x, y}) != at(hidden, {x, y});
            }
        }
        EXPECT_GT(changed, 0);
    }
};

TEST_P(ScreenPictures, TitleAndHelp) {
    PrivateUserDefault::setUnlockedStage(8);
    TitleLayer* title = TitleLayer::create();
    runScene(title);
    wait(0.8f);  // the logo at its smallest
    draw("title");
    expectDrawnWhereTapped(title->getChildByTag(TitleLayer::kTagMainMenu)->getChildByTag(TitleLayer::kTagStart));
    expectDrawnWhereTapped(title->getChildByTag(TitleLayer::kTagIconMenu)->getChildByTag(TitleLayer::kTagHelp));
    expectDrawnInside(title->getBestLabel());

    tap(title->getChildByTag(TitleLayer::kTagIconMenu)->getChildByTag(TitleLayer::kTagHelp));
    frames(1);
    draw("help");
    expectDrawnWhereTapped(title->getChildByTag(TitleLayer::kTagHelpLayer)->getChildByTag(HelpLayer::kTagPage));
}

TEST_P(ScreenPictures, StageSelectBothPages) {
    PrivateUserDefault::setUnlockedStage(30);
    engine::Scene* scene = SelectStageLayer::scene();
    auto* select = dynamic_cast<SelectStageLayer*>(scene->getChildren().at(0));
    runScene(scene);
    auto button = [select](int stage) {
        engine::Node* row = select->getChildByTag(SelectStageLayer::kTagStrip)->getChildByTag(14 + (stage - 1) / 5);
        return row->getChildByTag(stage);
    };
    draw("select_page1");
    expectDrawnWhereTapped(button(1));
    expectDrawnWhereTapped(button(25));
    engine::Node* right = select->getChildByTag(SelectStageLayer::kTagRightMenu)->getChildByTag(SelectStageLayer::kTagRightArrow);
    expectDrawnWhereTapped(right);
    tap(right);
    wait(0.4f);
    draw("select_page2");
    expectDrawnWhereTapped(button(26));
    expectDrawnWhereTapped(button(50));
}

INSTANTIATE_TEST_SUITE_P(Frames, ScreenPictures,
                         ::testing::Values(FrameCase{"640x960", 640, 960}, FrameCase{"1080x1920", 1080, 1920}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelmora
