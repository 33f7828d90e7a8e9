// Reads the generated content with the engine's own readers: every sheet gives the sprite-frame
// cache all its frames, every font parses with all printable glyphs, the body definitions become
// Box2D polygons in metres.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>

#include "engine/assets/bitmap_font_reader.h"
#include "engine/assets/physics_shape_cache.h"
#include "engine/assets/plist_reader.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/base/ref_ptr.h"
#include "engine/render/image.h"
#include "engine/render/texture2d.h"
#include "tools/assetgen/manifest.h"
#include "tools/assetgen/sheet_writer.h"

namespace fs = std::filesystem;
using namespace assetgen;

namespace {
std::string resource(const std::string& rel) { return std::string(PELMORA_RESOURCE_DIR) + "/" + rel; }
}  // namespace

// The cache is a process-wide singleton, so frames pile up from sheet to sheet; each sheet's
// frames are looked up right after it is added.
TEST(EngineReaders, SpriteFrameCacheTakesEverySheet) {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    for (const SheetSpec& sheet : manifest().sheets) {
        SCOPED_TRACE(sheet.plistPath);
        engine::Image image;
        std::string error;
        ASSERT_TRUE(image.loadFromFile(resource(sheet.texturePath()), &error)) << error;
        // The RefPtr holds the texture while its frames are registered and looked up.
        engine::RefPtr<engine::Texture2D> texture(engine::Texture2D::createWithImage(image, sheet.texturePath()));
        ASSERT_TRUE(texture);
        auto plist = engine::PlistReader::readDictionaryFromFile(resource(sheet.plistPath));
        ASSERT_TRUE(plist.ok()) << plist.error();
        ASSERT_TRUE(cache->addSpriteFramesWithDictionary(plist.value(), texture.get(), sheet.plistPath));
        for (const Frame& f : sheet.frames()) {
            ASSERT_TRUE(cache->hasSpriteFrame(f.name)) << f.name;
            engine::SpriteFrame* frame = cache->getSpriteFrameByName(f.name);
            ASSERT_NE(frame, nullptr);
        }
    }
}

TEST(EngineReaders, BitmapFontsParseWithEveryPrintableGlyph) {
    for (const FontSpec& font : manifest().fonts) {
        SCOPED_TRACE(font.path);
        auto data = engine::readBitmapFont(resource(font.path));
        ASSERT_TRUE(data.ok()) << data.error();
        // Asserted, not just expected, because the next line reads the first page.
        ASSERT_EQ(data.value().pagePaths.size(), 1u);
        EXPECT_TRUE(fs::is_regular_file(data.value().pagePaths[0])) << data.value().pagePaths[0];
        // Codes 32 (space) to 126 (tilde) are the 95 printable ASCII characters.
        for (uint32_t id = 32; id <= 126; ++id) EXPECT_NE(data.value().findChar(id), nullptr) << id;
    }
}

TEST(EngineReaders, BodyDefinitionsBecomeSensorPolygonsInMetres) {
    // 2 is the content scale: the plist's points are in pixels, 64 to a metre. A corner 44 pixels
    // out is 22 points, or 44 / 64 = 0.6875 metres.
    auto bodies = engine::PhysicsShapeCache::readBodyDefinitions(resource("data/enemy.plist"), 2.0f);
    ASSERT_TRUE(bodies.ok()) << bodies.error();
    for (const char* name : {"main_enemy_2", "main_enemy_3_1", "main_enemy_5", "main_enemy_6", "main_enemy_7",
                             "main_enemy_10"}) {
        SCOPED_TRACE(name);
        auto it = bodies.value().find(name);
        ASSERT_NE(it, bodies.value().end());
        // The match is copied out of the loops, so it stays usable after them; an empty optional
        // means no sheet has the picture.
        std::optional<Frame> frame;
        for (const SheetSpec& s : manifest().sheets)
            for (const Frame& f : s.frames())
                if (f.name == std::string(name) + ".png") frame = f;
        ASSERT_TRUE(frame.has_value());
        // Everything lies within the frame: half its size in points, 32 points per metre.
        const double hx = frame->width / 2 / 32 + 1e-4, hy = frame->height / 2 / 32 + 1e-4;
        for (const engine::PhysicsFixtureDefinition& fixture : it->second.fixtures) {
            EXPECT_TRUE(fixture.isSensor);
            EXPECT_EQ(fixture.categoryBits, 0x0008);
            // Box2D's default filter, group indices aside, wants each fixture's category in the
            // other's mask, so this mask admits only categories 0x0002 and 0x0020.
            EXPECT_EQ(fixture.maskBits, 0x0022);
            ASSERT_FALSE(fixture.polygons.empty());
            for (const auto& polygon : fixture.polygons)
                for (const b2Vec2& v : polygon) {
                    // Vertices are measured from the frame's centre, so the absolute value checks
                    // both sides at once. A frame 64 points wide allows x from -1 to 1 metre, with
                    // 1e-4 to spare for float rounding.
                    EXPECT_LE(std::abs(v.x), hx);
                    EXPECT_LE(std::abs(v.y), hy);
                }
        }
    }
    // The bumper's octagon has a corner 22 points out at 22.5 degrees: 22 / 32 metres.
    const auto& bumper = bodies.value().at("main_enemy_3_1").fixtures.at(0).polygons.at(0).at(0);
    // The distance from the centre does not depend on which corner comes first in the polygon. The
    // at() calls above throw, and so fail the test, if the body, fixture or polygon is absent.
    EXPECT_NEAR(std::hypot(bumper.x, bumper.y), 22.0 / 32.0, 1e-3);
}
