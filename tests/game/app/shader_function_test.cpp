// The grey-out program: built from the content's shader files with its attributes bound.
#include "game/app/shader_function.h"

#include <gtest/gtest.h>

#include "engine/assets/file_utils.h"
#include "engine/nodes/sprite.h"
#include "engine/render/shader_program.h"
#include "game/app/game_application.h"
#include "tests/game/app/test_frames.h"

namespace pelmora {
namespace {

// Checks that graySprite gives a sprite a linked program with fixed attribute slots, and that it
// changes nothing when the shader files cannot be found. The fixture points the shared file
// utilities at the real resource directory and enters one sprite frame in the shared cache, then
// clears both again so that the next test starts without them.
class ShaderFunctionTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->reset();
        engine::FileUtils::getInstance()->setResourceRoot(PELMORA_RESOURCE_DIR);
        engine::FileUtils::getInstance()->setSearchPaths(GameApplication::getSearchPaths());
        testing::addTestFrames({"locked.png"});
    }
    void TearDown() override {
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::FileUtils::getInstance()->reset();
    }
};

TEST_F(ShaderFunctionTest, GivesTheSpriteTheGreyProgram) {
    engine::RefPtr<engine::Sprite> sprite = engine::Sprite::createWithSpriteFrameName("locked.png");
    ShaderFunction::graySprite(sprite.get());
    engine::ShaderProgram* program = sprite->getShaderProgram();
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(sprite->getTextureEffect(), engine::TextureEffect::Grayscale);
    EXPECT_TRUE(program->isLinked());
    // Exact slots are expected, not merely valid ones, so a program whose attributes were bound in
    // another order fails here.
    EXPECT_EQ(program->getAttribLocation("a_position"), 0);
    EXPECT_EQ(program->getAttribLocation("a_color"), 1);
    EXPECT_EQ(program->getAttribLocation("a_texCoord"), 2);
    ShaderFunction::graySprite(nullptr);  // harmless
}

TEST_F(ShaderFunctionTest, MissingFilesLeaveTheSpriteAsItWas) {
    // Replaces the search paths from SetUp, so the shader files are out of reach, while the frame
    // is already in the cache and still yields a sprite.
    engine::FileUtils::getInstance()->setSearchPaths({"images"});
    engine::RefPtr<engine::Sprite> sprite = engine::Sprite::createWithSpriteFrameName("locked.png");
    ShaderFunction::graySprite(sprite.get());
    EXPECT_EQ(sprite->getShaderProgram(), nullptr);
    EXPECT_EQ(sprite->getTextureEffect(), engine::TextureEffect::None);
}

}  // namespace
}  // namespace pelmora
