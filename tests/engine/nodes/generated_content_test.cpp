// The drawing modules read the content the build generates: every sheet, bitmap font, the TrueType
// face, the particle file, the joystick pictures and the grey program.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/file_utils.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/base/autorelease_pool.h"
#include "engine/nodes/label.h"
#include "engine/nodes/particle_system_quad.h"
#include "engine/nodes/sprite.h"
#include "engine/nodes/sprite_batch_node.h"
#include "engine/render/display_scale.h"
#include "engine/render/shader_program.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Runs the engine's loaders over the files in the generated resource folder instead of small
// made-up ones. Two tests list a folder by extension, so new sheets and fonts are covered without
// an edit here, while the others name particular files. All share the singleton caches and the
// global content scale, which SetUp and TearDown set and clear around each test.
class GeneratedContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        setContentScaleFactor(2.0f);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so a missing folder is
        // reported once and not as a string of load errors.
        ASSERT_TRUE(fs::is_directory(root_)) << root_ << " (the build generates it before the tests)";
    }
    // The caches and the scale are process-wide and would otherwise carry frames, textures and the
    // factor 2 into the next test.
    void TearDown() override {
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
        setContentScaleFactor(1.0f);
    }
    // Looks at the folder itself, not its subfolders, and the extension includes the dot. A folder
    // that does not exist throws.
    std::vector<std::string> filesWith(const std::string& folder, const std::string& extension) const {
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(root_ + "/" + folder))
            if (entry.path().extension() == extension) files.push_back(entry.path().string());
        // Directory order is unspecified, so sorting gives the same load order on each machine.
        std::sort(files.begin(), files.end());
        return files;
    }
    // Destroyed with the fixture, after TearDown has run.
    AutoreleasePool pool_;
    const std::string root_ = PELMORA_RESOURCE_DIR;
};

}  // namespace

TEST_F(GeneratedContentTest, EverySheetLoadsWithFramesInsideItsTexture) {
    auto sheets = filesWith("images", ".plist");
    auto loading = filesWith("loading", ".plist");
    sheets.insert(sheets.end(), loading.begin(), loading.end());
    // Without this an empty folder would let the loop below pass with nothing checked.
    ASSERT_FALSE(sheets.empty());
    auto* cache = SpriteFrameCache::getInstance();
    for (const std::string& sheet : sheets) {
        size_t before = cache->getSpriteFrameCount();
        EXPECT_TRUE(cache->addSpriteFramesWithFile(sheet)) << sheet;
        // The count must grow, so a sheet whose frame names are all cached already would fail as
        // well.
        EXPECT_GT(cache->getSpriteFrameCount(), before) << sheet;
    }
    // A frame the game names, drawn at half its pixel size.
    RefPtr<Sprite> line = Sprite::createWithSpriteFrameName("line_texture_blue_1.png");
    ASSERT_TRUE(line);
    // 36 pixels divided by the content scale of 2 give 18 points.
    EXPECT_EQ(line->getContentSize(), Size(18, 18));
}

TEST_F(GeneratedContentTest, EveryBitmapFontAndTheTrueTypeFaceLayOutDigits) {
    auto fonts = filesWith("fonts", ".fnt");
    ASSERT_GE(fonts.size(), 12u);
    for (const std::string& font : fonts) {
        RefPtr<Label> label = Label::createWithBMFont(font, "0123456789");
        ASSERT_TRUE(label) << font;
        EXPECT_GT(label->getContentSize().width, 10) << font;
        // One quad per digit. A font lacking a digit would give fewer than ten.
        EXPECT_EQ(label->getQuadCount(), 10u) << font;
    }
    RefPtr<Label> ttf = Label::createWithTTF("stage 1", root_ + "/fonts/Tamelo_Basic.ttf", 17);
    ASSERT_TRUE(ttf);
    EXPECT_GT(ttf->getContentSize().width, 20);
}

TEST_F(GeneratedContentTest, ParticleFileJoystickPicturesAndGreyProgram) {
    RefPtr<ParticleSystemQuad> burst = ParticleSystemQuad::create(root_ + "/particle/ending_particle.plist");
    ASSERT_TRUE(burst);
    // Ten steps cover about 0.17 seconds, by which time something must have been emitted.
    for (int i = 0; i < 10; ++i) burst->update(1.0f / 60);
    EXPECT_GT(burst->getParticleCount(), 0);
    RefPtr<Sprite> back = Sprite::create(root_ + "/sneaky/sneaky_joystick_back.png");
    RefPtr<Sprite> thumb = Sprite::create(root_ + "/sneaky/sneaky_joystick_thumb.png");
    ASSERT_TRUE(back);
    ASSERT_TRUE(thumb);
    EXPECT_GT(back->getContentSize().width, thumb->getContentSize().width);
    ShaderProgram* grey = ShaderProgram::createWithFilenames(root_ + "/data/gray.vsh", root_ + "/data/gray.fsh");
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->getEffect(), TextureEffect::Grayscale);
}

TEST_F(GeneratedContentTest, BareNamesThroughTheSearchPathsMeetTheSheetsTexture) {
    auto* files = FileUtils::getInstance();
    // FileUtils is a singleton, so the root and the search paths are saved here and put back on
    // the last two lines.
    const std::string oldRoot = files->getResourceRoot();
    const auto oldPaths = files->getSearchPaths();
    // The root ends in two slashes, so the lookups below also have to cope with a doubled
    // separator.
    files->setResourceRoot(root_ + "//");
    files->setSearchPaths({"particle", "images", "data", "fonts", "sounds"});
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("main_gameimage_bg_1.plist"));
    // The picture is asked for by bare name, while the sheet loaded its texture on its own. Both
    // routes must end at the same texture for the batch to take the sheet's frames.
    RefPtr<SpriteBatchNode> batch = SpriteBatchNode::create("main_gameimage_bg_1.png", 29);
    ASSERT_TRUE(batch);
    Sprite* background = Sprite::createWithSpriteFrameName("main_back_1b.png");
    ASSERT_NE(background, nullptr);
    // The arguments are z-order 0 and tag 0. The parent check below shows whether the batch
    // accepted the child.
    batch->addChild(background, 0, 0);
    EXPECT_EQ(background->getParent(), batch.get()) << "the batch's image is the sheet's texture";
    EXPECT_TRUE(SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded("main_gameimage_bg_1.plist"));
    files->setResourceRoot(oldRoot);
    files->setSearchPaths(oldPaths);
}
