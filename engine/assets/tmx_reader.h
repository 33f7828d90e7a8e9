// Tiled TMX map reader: map size, tile size, map properties and object groups in file order, each
// object a string-keyed ValueMap in engine points with y up. Tile layers, tilesets and images are
// skipped (whatever their encoding); the game builds its world from object groups only.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/read_result.h"
#include "engine/base/value.h"

namespace engine {

// One object group. Every object is a Value holding a ValueMap with these keys:
//   "x"       Float  left edge in points: (trunc(x) + group offset x) / content scale
//   "y"       Float  bottom edge in points, y up from the map's bottom:
//                    (map height in pixels - trunc(y) - group offset y - trunc(height)) / content scale
//   "width", "height"  Float  trunc(attribute) / content scale; 0 when absent
//   "name", "type"     String the attribute texts, "" when absent ("type" falls back to Tiled
//                      1.9's "class" attribute)
//   "rotation"         String the attribute text, only when the object has one
//   "polylinePoints"   (polyline objects) ValueVector of ValueMap {"x": Integer, "y": Integer}:
//                      each point truncated, in pixels relative to the object, y growing DOWN
//   "points"           (polygon objects) the same for a polygon's vertices
//   one String per custom property (its value text; a property replaces an attribute key it shares)
// Objects taken from a Tiled template (.tx) get the template's attributes and properties unless the
// instance sets its own.
class TMXObjectGroup {
public:
    TMXObjectGroup() = default;
    TMXObjectGroup(std::string name, float offsetX, float offsetY, ValueMap properties, ValueVector objects)
        : name_(std::move(name)), offsetX_(offsetX), offsetY_(offsetY), properties_(std::move(properties)),
          objects_(std::move(objects)) {}

    const std::string& getGroupName() const { return name_; }
    // The group's offset in pixels: x/y attributes (tiles) times the tile size, plus Tiled's
    // offsetx/offsety, plus those of enclosing group layers.
    float getOffsetX() const { return offsetX_; }
    float getOffsetY() const { return offsetY_; }
    const ValueMap& getProperties() const { return properties_; }
    // The property's text value, or Value::Null.
    const Value& getProperty(const std::string& name) const;
    const ValueVector& getObjects() const { return objects_; }
    // The first object whose "name" equals `objectName`; an empty map when there is none.
    ValueMap getObject(const std::string& objectName) const;

private:
    std::string name_;
    float offsetX_ = 0;
    float offsetY_ = 0;
    ValueMap properties_;
    ValueVector objects_;
};

struct TMXMapInfo {
    int width = 0;       // in tiles
    int height = 0;      // in tiles
    int tileWidth = 0;   // in pixels
    int tileHeight = 0;  // in pixels
    float contentScaleFactor = 1;
    std::string orientation;  // "orthogonal" when the file says nothing
    ValueMap properties;      // map properties as texts
    std::vector<TMXObjectGroup> objectGroups;  // in file order, group layers flattened

    // The first group of that name, or nullptr.
    const TMXObjectGroup* getObjectGroup(const std::string& name) const;
};

class TMXReader {
public:
    // Reads the map at `path` (a real path); `contentScaleFactor` is texture pixels per point.
    static ReadResult<TMXMapInfo> readFile(const std::string& path, float contentScaleFactor);
    // The same for text in memory. Templates are looked up relative to `baseDirectory`.
    static ReadResult<TMXMapInfo> parse(std::string_view xml, const std::string& nameForErrors,
                                        float contentScaleFactor, const std::string& baseDirectory = {});
};

}  // namespace engine
