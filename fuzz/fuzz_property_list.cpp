// Fuzz body: a property list read by the plist reader, then handed to each loader that sits on it:
// a sprite sheet, a particle system (a few frames of emission) and body definitions added to a
// Box2D body. Each loader either refuses the file whole or gives something usable.
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <box2d/box2d.h>

#include "engine/assets/physics_shape_cache.h"
#include "engine/assets/plist_reader.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/base/autorelease_pool.h"
#include "engine/base/ref_ptr.h"
#include "engine/nodes/particle_system_quad.h"
#include "engine/render/image.h"
#include "engine/render/texture2d.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_environment.h"
#include "fuzz/fuzz_targets.h"

namespace pelmora::fuzz {
namespace {

// Feeds one input through plist parsing and, when the root is a map, through the sheet, particle
// and body loaders in turn. The first two take the parsed tree; the body step also takes the raw
// text, because the shape cache loads from a path. The sprite-frame cache is shared by the whole
// process, so frames a sheet brought in are taken out again. The autorelease pool and unused
// textures are cleared last, after the parsed tree has gone out of scope.
engine::Texture2D* sheetTexture() {
    // The static holds its own reference, so the texture is built on the first call and outlives
    // the pool clearing at the end of each input.
    static engine::RefPtr<engine::Texture2D> texture =
        engine::Texture2D::createWithImage(engine::Image(64, 64), "fuzz_sheet.png");
    return texture.get();
}

void trySpriteSheet(const engine::ValueMap& sheet, const std::string& name) {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    const size_t before = cache->getSpriteFrameCount();
    std::vector<std::string> added;
    auto frames = sheet.find("frames");
    if (frames != sheet.end() && frames->second.getType() == engine::Value::Type::Map) {
        for (const auto& [frameName, frame] : frames->second.asValueMap()) {
            // Has to be collected before the load, when new names can still be told from names
            // already cached; the clean-up then removes just what this sheet brought.
            if (!cache->hasSpriteFrame(frameName)) added.push_back(frameName);
        }
    }
    const bool ok = cache->addSpriteFramesWithDictionary(sheet, sheetTexture(), name);
    if (!ok) {
        // Comparing the totals catches a sheet that is refused after some of its frames went in.
        PELMORA_FUZZ_CHECK(cache->getSpriteFrameCount() == before, "a refused sheet adds no frame");
        return;
    }
    for (const std::string& frameName : added) {
        engine::SpriteFrame* frame = cache->getSpriteFrameByName(frameName);
        PELMORA_FUZZ_CHECK(frame != nullptr, "an accepted sheet has every frame it lists");
        cache->removeSpriteFrameByName(frameName);
    }
}

void tryParticles(const engine::ValueMap& dictionary, const std::string& name) {
    auto* particles = new engine::ParticleSystemQuad();
    // Hands the initial reference to the pool, so the early return below needs no release.
    particles->autorelease();
    if (!particles->initWithDictionary(dictionary, scratchDirectory(), name)) return;
    for (int frame = 0; frame < 5; ++frame) particles->update(1.0f / 30.0f);
}

void tryBodyDefinitions(const engine::ValueMap& plist, std::string_view text, const std::string& name) {
    engine::ReadResult<engine::PhysicsBodyDefinitions> read =
        engine::PhysicsShapeCache::parseBodyDefinitions(plist, name, 2.0f);
    if (!read.ok()) {
        PELMORA_FUZZ_CHECK(!read.error().empty(), "a refused definition says why");
        return;
    }
    // The cache reads files; this one is private to the input so nothing carries over.
    const std::string path = scratchDirectory() + "/bodies.plist";
    {
        // The inner block closes the stream, so the bytes are written out before the cache opens
        // the path.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    engine::PhysicsShapeCache cache;
    // Uses the same scale as the direct parse above, so both routes read the same definitions.
    PELMORA_FUZZ_CHECK(cache.addShapesWithFile(path, 2.0f), "a parsed definition loads from its file");
    b2World world(b2Vec2(0.0f, 0.0f));
    b2BodyDef bodyDef;
    bodyDef.type = b2_dynamicBody;
    for (const auto& [bodyName, definition] : read.value()) {
        b2Body* body = world.CreateBody(&bodyDef);
        // Fixtures pile up on one body at three sizes, the smallest a hundredth of the full one.
        // The result is dropped because either answer is acceptable here; the world step then runs
        // on whatever was attached.
        for (float scale : {1.0f, 0.5f, 0.01f}) (void)cache.addFixturesToBody(body, bodyName, scale);
    }
    world.Step(1.0f / 60.0f, 8, 3);
}

}  // namespace

int fuzzOnePropertyList(const uint8_t* data, size_t size) {
    ensureFuzzEnvironment();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string name = "fuzz.plist";
    {
        engine::ReadResult<engine::Value> read = engine::PlistReader::parse(text, name);
        if (!read.ok()) {
            // rfind with position 0 matches only at the start, so this is a prefix test.
            PELMORA_FUZZ_CHECK(read.error().rfind(name, 0) == 0, "a refused plist's error names the file");
        } else if (read.value().getType() == engine::Value::Type::Map) {
            const engine::ValueMap& root = read.value().asValueMap();
            trySpriteSheet(root, name);
            tryParticles(root, name);
            tryBodyDefinitions(root, text, name);
        }
    }
    // The pool goes first: references it still holds would keep their textures counted as in use
    // by the next call.
    engine::AutoreleasePool::base().clear();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    return 0;
}

}  // namespace pelmora::fuzz
