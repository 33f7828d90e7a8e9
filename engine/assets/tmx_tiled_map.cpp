// Loading a TMX map by file name.
#include "engine/assets/tmx_tiled_map.h"

#include "engine/base/log.h"
#include "engine/render/asset_files.h"
#include "engine/render/display_scale.h"

namespace engine {

// Turns a map file into an autoreleased TMXTiledMap in three steps: resolve the name, read the
// file, wrap the result. Either of the first two can fail, and create then logs the reason and
// returns null before any map object exists.
TMXTiledMap* TMXTiledMap::create(const std::string& tmxFile) {
    std::string path = resolveAssetPath(tmxFile);
    if (path.empty()) {
        ENGINE_LOG_ERROR("tiled map: %s: file not found", tmxFile.c_str());
        return nullptr;
    }
    ReadResult<TMXMapInfo> read = TMXReader::readFile(path, getContentScaleFactor());
    if (!read.ok()) {
        ENGINE_LOG_ERROR("tiled map: %s", read.error().c_str());
        return nullptr;
    }
    return createWithMapInfo(std::move(read).value());
}

TMXTiledMap* TMXTiledMap::createWithMapInfo(TMXMapInfo info) {
    auto* map = new TMXTiledMap();
    map->info_ = std::move(info);
    map->autorelease();
    return map;
}

// The reference points into this map's data when the property exists, so it must not be used after
// the map is gone.
const Value& TMXTiledMap::getProperty(const std::string& name) const {
    auto it = info_.properties.find(name);
    return it == info_.properties.end() ? Value::Null : it->second;
}

}  // namespace engine
