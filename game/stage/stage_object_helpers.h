// Reading a stage-map object's values: typed lookups with the caller's default, the object's
// rectangle, polyline points in world points, and the underscore split that names follow.
#pragma once

#include <string>
#include <vector>

#include "engine/base/value.h"
#include "engine/math/rect.h"
#include "engine/math/vec2.h"

namespace pelmora {

// Origin ("x", "y") and size ("width", "height"), all read as floats. The map reader always
// supplies the four keys; a map without them (an object that is not there at all) raises
// std::out_of_range naming the first key that is missing.
engine::Rect getRectFromProperty(const engine::ValueMap& object);

// The value under `key` read as a decimal number; `defaultValue` when the key is absent. Text that
// is not a number reads as 0, and so do "nan", "inf" and numbers too large for a float.
float getObjectsFloatValue(const engine::ValueMap& object, const std::string& key, float defaultValue);
// The leading decimal integer of the value; `defaultValue` when the key is absent.
int getObjectsIntValue(const engine::ValueMap& object, const std::string& key, int defaultValue);
std::string getObjectStringValue(const engine::ValueMap& object, const std::string& key,
                                 const std::string& defaultValue);
// True for exactly "true" or "True", false for exactly "false" or "False"; any other text, or an
// absent key, gives `defaultValue`.
bool getObjectsBoolValue(const engine::ValueMap& object, const std::string& key, bool defaultValue);

// A polyline's points (pixel offsets, y down) as world points about `origin`: (x / s, -y / s) +
// origin with s the content scale factor. A point equal to the one before it (within FLT_EPSILON
// in both coordinates) is dropped. An entry without "x" or "y" raises std::out_of_range.
std::vector<engine::Vec2> getObjectsPolyLinePoints(const engine::ValueVector& points, const engine::Vec2& origin);
// The same at an explicit content scale factor.
std::vector<engine::Vec2> getObjectsPolyLinePoints(const engine::ValueVector& points, const engine::Vec2& origin,
                                                   float contentScaleFactor);

// The pieces between separators: empty pieces between two separators are kept, a separator at the
// very end adds no empty piece, and an empty text gives no pieces.
std::vector<std::string> split(const std::string& text, char separator);

}  // namespace pelmora
