// Stage-map object values: typed lookups, rectangles, polyline points and name splitting.
#include "game/stage/stage_object_helpers.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/director.h"
#include "game/stage/stage_limits.h"

namespace pelmora {

namespace {

// Turns the loosely typed values of a map object into floats, integers, strings, booleans,
// rectangles and world points. Every lookup starts with one search that yields a null pointer for
// an absent key, so "absent" stays distinct from "present but empty". The optional getters answer
// an absent key with the caller's default, while mandatory keys raise std::out_of_range. Floats
// read from the map pass a filter that makes non-finite values 0 before any arithmetic uses them.
const engine::Value* find(const engine::ValueMap& object, const std::string& key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &it->second;
}

// `what` opens the message, giving for example: a polyline point has no "x". The result refers
// into `object`, so it must not outlive that map.
const engine::Value& required(const engine::ValueMap& object, const std::string& key, const char* what) {
    const engine::Value* value = find(object, key);
    if (!value) throw std::out_of_range(std::string(what) + " has no \"" + key + "\"");
    return *value;
}

// "nan" and "inf" read as numbers by the C library, but they are not decimal numbers; let through,
// they would poison every position and body they reach.
float finiteOrZero(float value) { return std::isfinite(value) ? value : 0.0f; }

}  // namespace

// Separate statements fix the order of the lookups, so the first missing key is the one reported;
// as constructor arguments their evaluation order would be unspecified.
engine::Rect getRectFromProperty(const engine::ValueMap& object) {
    const float x = finiteOrZero(required(object, "x", "the object").asFloat());
    const float y = finiteOrZero(required(object, "y", "the object").asFloat());
    const float width = finiteOrZero(required(object, "width", "the object").asFloat());
    const float height = finiteOrZero(required(object, "height", "the object").asFloat());
    return engine::Rect(x, y, width, height);
}

float getObjectsFloatValue(const engine::ValueMap& object, const std::string& key, float defaultValue) {
    const engine::Value* value = find(object, key);
    // Only a stored value is filtered; the default comes back exactly as passed.
    return value ? finiteOrZero(value->asFloat()) : defaultValue;
}

int getObjectsIntValue(const engine::ValueMap& object, const std::string& key, int defaultValue) {
    const engine::Value* value = find(object, key);
    return value ? value->asInt() : defaultValue;
}

std::string getObjectStringValue(const engine::ValueMap& object, const std::string& key,
                                 const std::string& defaultValue) {
    const engine::Value* value = find(object, key);
    return value ? value->asString() : defaultValue;
}

bool getObjectsBoolValue(const engine::ValueMap& object, const std::string& key, bool defaultValue) {
    const engine::Value* value = find(object, key);
    if (!value) return defaultValue;
    // Maps hold properties as texts; a map built in code may carry a real boolean.
    if (value->getType() == engine::Value::Type::Boolean) return value->asBool();
    // Other kinds are not converted, so an integer 1 yields the default rather than true.
    if (value->getType() != engine::Value::Type::String) return defaultValue;
    const std::string text = value->asString();
    if (text == "true" || text == "True") return true;
    if (text == "false" || text == "False") return false;
    return defaultValue;
}

std::vector<engine::Vec2> getObjectsPolyLinePoints(const engine::ValueVector& points, const engine::Vec2& origin) {
    return getObjectsPolyLinePoints(points, origin, engine::Director::getInstance()->getContentScaleFactor());
}

std::vector<engine::Vec2> getObjectsPolyLinePoints(const engine::ValueVector& points, const engine::Vec2& origin,
                                                   float contentScaleFactor) {
    const float s = contentScaleFactor;
    // Tested before the reserve, so an oversized list is refused before memory is taken for it.
    if (points.size() > static_cast<std::size_t>(stage_limits::kMostPolylinePoints)) {
        throw std::out_of_range("a polyline of " + std::to_string(points.size()) + " points (at most " +
                                std::to_string(stage_limits::kMostPolylinePoints) + ")");
    }
    std::vector<engine::Vec2> result;
    result.reserve(points.size());
    // The corners start inverted so that the first point sets both: with x = 40, the min and the
    // max each become 40 and the span is 0.
    engine::Vec2 low(FLT_MAX, FLT_MAX);
    engine::Vec2 high(-FLT_MAX, -FLT_MAX);
    for (const engine::Value& entry : points) {
        if (entry.getType() != engine::Value::Type::Map) throw std::out_of_range("a polyline point is not a map");
        const engine::ValueMap& point = entry.asValueMap();
        const float x = finiteOrZero(required(point, "x", "a polyline point").asFloat());
        const float y = finiteOrZero(required(point, "y", "a polyline point").asFloat());
        low = engine::Vec2(std::min(low.x, x), std::min(low.y, y));
        high = engine::Vec2(std::max(high.x, x), std::max(high.y, y));
        // The span is measured on the raw offsets, before scaling, and at each point, so the loop
        // stops at the first one that stretches it too far.
        if (high.x - low.x > stage_limits::kMostCourseWidth || high.y - low.y > stage_limits::kMostCourseHeight) {
            throw std::out_of_range("a polyline reaches further than " +
                                    std::to_string(static_cast<int>(stage_limits::kMostCourseWidth)) + " across or " +
                                    std::to_string(static_cast<int>(stage_limits::kMostCourseHeight)) + " along");
        }
        // The file's offsets grow downwards, the world's y upwards.
        const engine::Vec2 p = engine::Vec2(x / s, -y / s) + origin;

        // Compares with the last point kept, not the last one read, so a run of equal points
        // collapses into one.
        if (!result.empty()) {
            const engine::Vec2& last = result.back();
            if (std::fabs(last.x - p.x) < FLT_EPSILON && std::fabs(last.y - p.y) < FLT_EPSILON) continue;
        }
        result.push_back(p);
    }
    return result;
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::string::size_type start = 0;
    // Trace for "a__b_" split at '_': start 0 gives "a", start 2 gives "", start 3 gives "b", then
    // start becomes 5, the text's size, and the loop ends without a trailing empty piece. A
    // leading separator does give an empty first piece.
    while (start < text.size()) {
        const std::string::size_type end = text.find(separator, start);
        if (end == std::string::npos) {
            pieces.push_back(text.substr(start));
            break;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

}  // namespace pelmora
