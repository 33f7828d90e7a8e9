// Fuzz body: a stage map read by the TMX reader and built into a world by the stage builder, then
// stepped a few frames. A map the builder refuses must say so with its refusal; anything else that
// escapes, and anything left behind after the world is dropped, is a finding.
#include <string>
#include <string_view>

#include "engine/assets/tmx_reader.h"
#include "engine/assets/tmx_tiled_map.h"
#include "engine/base/autorelease_pool.h"
#include "engine/base/ref_ptr.h"
#include "engine/core/director.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_environment.h"
#include "fuzz/fuzz_targets.h"
#include "game/play/game_world.h"
#include "game/stage/stage_map_error.h"
#include "game/stage/world_constructor.h"

namespace pelmora::fuzz {

int fuzzOneStageMap(const uint8_t* data, size_t size) {
    ensureFuzzEnvironment();
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    const std::string name = "fuzz_stage.tmx";
    const float scale = engine::Director::getInstance()->getContentScaleFactor();
    {
        engine::ReadResult<engine::TMXMapInfo> read = engine::TMXReader::parse(xml, name, scale, scratchDirectory());
        if (!read.ok()) {
            PELMORA_FUZZ_CHECK(read.error().rfind(name, 0) == 0, "a refused map's error must name the file");
        } else {
            engine::RefPtr<engine::TMXTiledMap> map = engine::TMXTiledMap::createWithMapInfo(std::move(read).value());
            PELMORA_FUZZ_CHECK(map.get() != nullptr, "a map that was read must wrap");
            engine::RefPtr<GameWorld> world = GameWorld::create(WorldConstructor::worldSizeOfMap(map.get()));
            if (world) {
                bool built = false;
                try {
                    WorldConstructor constructor;
                    constructor.constructWorld(world.get(), map.get(), 1, name);
                    built = true;
                } catch (const StageMapError& error) {
                    PELMORA_FUZZ_CHECK(error.getMapFile() == name, "a refusal names the map");
                    PELMORA_FUZZ_CHECK(!error.getProblem().empty(), "a refusal says what is wrong");
                }
                if (built) {
                    // A few frames of play: whatever the map placed must survive being stepped.
                    world->start();
                    for (int frame = 0; frame < 4; ++frame) world->update(1.0f / 60.0f);
                }
            }
        }
    }
    engine::AutoreleasePool::base().clear();
    return 0;
}

}  // namespace pelmora::fuzz
