// A loaded Tiled map as a shared engine object: created from a file name through the search paths,
// at the engine's content scale factor. Not a node: the game reads its object groups and never
// draws its tiles.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/tmx_reader.h"
#include "engine/base/ref.h"
#include "engine/math/size.h"

namespace engine {

class TMXTiledMap : public Ref {
public:
    // Reads `tmxFile` (looked up through the search paths). Null when the file is missing or
    // malformed; the reason is logged as one line naming the file.
    static TMXTiledMap* create(const std::string& tmxFile);
    // Wraps an already-read map.
    static TMXTiledMap* createWithMapInfo(TMXMapInfo info);

    // In tiles.
    Size getMapSize() const { return Size(static_cast<float>(info_.width), static_cast<float>(info_.height)); }
    // In pixels.
    Size getTileSize() const {
        return Size(static_cast<float>(info_.tileWidth), static_cast<float>(info_.tileHeight));
    }
    const ValueMap& getProperties() const { return info_.properties; }
    // The map property's text, or Value::Null.
    const Value& getProperty(const std::string& name) const;
    // In file order.
    const std::vector<TMXObjectGroup>& getObjectGroups() const { return info_.objectGroups; }
    // The first group of that name, or null.
    const TMXObjectGroup* getObjectGroup(const std::string& name) const { return info_.getObjectGroup(name); }
    const TMXMapInfo& getMapInfo() const { return info_; }

private:
    TMXTiledMap() = default;
    TMXMapInfo info_;
};

}  // namespace engine
