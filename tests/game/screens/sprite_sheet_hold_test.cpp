// Sheet holds: a screen's sheet stays while any screen holding it lives and goes, texture and
// all, with the last one.
#include "game/screens/sprite_sheet_hold.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "game/screens/clear_layer.h"
#include "widgets_screen_fixture.h"

namespace pelmora {
namespace {

using SpriteSheetHoldTest = screens_test::ScreenFixture;

TEST_F(SpriteSheetHoldTest, TheSheetGoesWithTheLastHold) {
    auto loaded = [] {
        return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("new/ending_back.png") != nullptr;
    };
    auto textureLoaded = [] {
        return engine::TextureCache::getInstance()->getTextureForKey(ClearLayer::kSheetTexture) != nullptr;
    };
    ASSERT_FALSE(loaded());
    std::optional<SpriteSheetHold> first, second;
    first.emplace(ClearLayer::kSheet, ClearLayer::kSheetTexture);
    EXPECT_TRUE(loaded());
    EXPECT_TRUE(textureLoaded());
    second.emplace(ClearLayer::kSheet, ClearLayer::kSheetTexture);  // the next screen, built during the fade
    first.reset();
    EXPECT_TRUE(loaded());
    second.reset();
    EXPECT_FALSE(loaded());
    EXPECT_FALSE(textureLoaded());

    first.emplace(ClearLayer::kSheet, ClearLayer::kSheetTexture);  // and it comes back for the next one
    EXPECT_TRUE(loaded());
}

}  // namespace
}  // namespace pelmora
