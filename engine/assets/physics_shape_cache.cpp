// Physics shape cache. The whole file is checked before anything is cached, so a damaged definition
// never leaves half a body behind; polygons are checked again at their final scale because Box2D
// quietly replaces a degenerate polygon with a one-metre box.
#include "engine/assets/physics_shape_cache.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "engine/assets/plist_reader.h"
#include "engine/base/log.h"
#include "engine/render/asset_files.h"
#include "engine/render/display_scale.h"

namespace engine {

namespace {

// Thrown by the parsing helpers and caught in parseBodyDefinitions, which turns it into a failed
// ReadResult. The helpers can therefore give up at any depth without passing error codes back, and
// no exception of this type leaves the parser.
struct ShapeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Returns the owning pointer by reference so that getInstance can fill it and destroyInstance can
// empty it. There is no lock around the slot.
std::unique_ptr<PhysicsShapeCache>& instanceSlot() {
    static std::unique_ptr<PhysicsShapeCache> instance;
    return instance;
}

// `where` describes the place in the file, such as "body 'crate', fixture 0", and starts the error
// message. The returned reference points into `map`, so it must not outlive it.
const Value& need(const ValueMap& map, const std::string& key, const std::string& where) {
    auto it = map.find(key);
    if (it == map.end()) throw ShapeError(where + " has no \"" + key + "\"");
    return it->second;
}

const ValueMap& needMap(const ValueMap& map, const std::string& key, const std::string& where) {
    const Value& v = need(map, key, where);
    // The type is tested before the conversion, so a wrong kind of value becomes an error that
    // names the key.
    if (v.getType() != Value::Type::Map) throw ShapeError(where + ": \"" + key + "\" is not a dictionary");
    return v.asValueMap();
}

const ValueVector& needArray(const ValueMap& map, const std::string& key, const std::string& where) {
    const Value& v = need(map, key, where);
    if (v.getType() != Value::Type::Vector) throw ShapeError(where + ": \"" + key + "\" is not an array");
    return v.asValueVector();
}

// Whole and real numbers are both accepted, so a file may write 1 or 1.0 for the same setting.
// Booleans and strings are refused, even a string that holds digits.
bool isNumber(const Value& v) {
    switch (v.getType()) {
        case Value::Type::Byte:
        case Value::Type::Integer:
        case Value::Type::Unsigned:
        case Value::Type::Float:
        case Value::Type::Double:
            return true;
        default:
            return false;
    }
}

// Only a missing key gives the fallback; a key that is present with a bad value throws. The
// fallback itself is not checked, which lets callers pass -1 for a required positive number and
// catch absence and bad values with a single test.
double number(const ValueMap& map, const std::string& key, double fallback, const std::string& where) {
    auto it = map.find(key);
    if (it == map.end()) return fallback;
    if (!isNumber(it->second)) throw ShapeError(where + ": \"" + key + "\" is not a number");
    double v = it->second.asDouble();
    if (!std::isfinite(v)) throw ShapeError(where + ": \"" + key + "\" is not finite");
    return v;
}

long long wholeNumber(const ValueMap& map, const std::string& key, long long fallback, long long lo, long long hi,
                      const std::string& where) {
    auto it = map.find(key);
    if (it == map.end()) return fallback;
    // The key is known to exist here, so the 0 passed as fallback is never used.
    double v = number(map, key, 0, where);
    // The range is tested while the value is still a double, because converting one that doesn't
    // fit the integer type is undefined. For a 0 to 65535 field, 3.0 passes, while 2.5 and 65536
    // are refused.
    if (v != std::floor(v) || v < static_cast<double>(lo) || v > static_cast<double>(hi)) {
        throw ShapeError(where + ": \"" + key + "\" must be a whole number from " + std::to_string(lo) + " to " +
                         std::to_string(hi));
    }
    return static_cast<long long>(v);
}

// "{x,y}" with optional blanks; the pair PhysicsEditor-style files use for every point.
b2Vec2 parsePoint(const Value& value, const std::string& where) {
    if (value.getType() != Value::Type::String) throw ShapeError(where + ": a point is not a \"{x,y}\" text");
    const std::string text = value.asString();
    size_t open = text.find('{');
    size_t comma = text.find(',');
    size_t close = text.find('}');
    // The braces must be the outermost characters apart from blanks, and exactly one comma may
    // appear. " {3, 4} " passes, but "{1,2,3}" and "x{1,2}" do not.
    bool shaped = open != std::string::npos && comma != std::string::npos && close != std::string::npos &&
                  open < comma && comma < close && text.find_first_not_of(" \t", 0) == open &&
                  text.find_last_not_of(" \t") == close && text.find(',', comma + 1) == std::string::npos;
    auto readPart = [&](size_t from, size_t to, double& out) {
        std::string part = text.substr(from, to - from);
        size_t b = part.find_first_not_of(" \t");
        size_t e = part.find_last_not_of(" \t");
        // A part with only blanks, as in "{,5}", is refused instead of being read as zero.
        if (b == std::string::npos) return false;
        part = part.substr(b, e - b + 1);
        char* end = nullptr;
        out = std::strtod(part.c_str(), &end);
        // strtod stops at the first character it can't use, so the end pointer must reach the end
        // of the part; "12px" fails for this reason. The finite test refuses "inf" and "nan",
        // which strtod accepts.
        return end == part.c_str() + part.size() && std::isfinite(out);
    };
    double x = 0, y = 0;
    if (!shaped || !readPart(open + 1, comma, x) || !readPart(comma + 1, close, y)) {
        throw ShapeError(where + ": point \"" + text + "\" is not of the form {x,y}");
    }
    // Narrowing to float can turn a very large coordinate into infinity. Nothing tests for that
    // here; the later checks on polygons and circles do.
    return b2Vec2(static_cast<float>(x), static_cast<float>(y));
}

// What Box2D's polygon set-up would make of these points: fewer than 3 hull points after welding
// near ones means it would fall back to a box, so we refuse instead.
bool isUsablePolygon(const std::vector<b2Vec2>& points) {
    // The count is taken before welding, so repeated points use up the vertex limit too.
    if (points.size() < 3 || points.size() > b2_maxPolygonVertices) return false;
    // A coordinate too large for a float has no hull at all (Box2D asserts on it).
    if (!std::all_of(points.begin(), points.end(), [](const b2Vec2& p) { return p.IsValid(); })) return false;
    std::vector<b2Vec2> unique;
    const float weld = 0.5f * b2_linearSlop;
    for (const b2Vec2& p : points) {
        // Each point is compared with the points kept so far, and the first of a close group
        // stays. Squared distances are compared with the squared weld distance, which avoids a
        // square root.
        bool near = std::any_of(unique.begin(), unique.end(),
                                [&](const b2Vec2& q) { return b2DistanceSquared(p, q) < weld * weld; });
        if (!near) unique.push_back(p);
    }
    if (unique.size() < 3) return false;
    // Twice the hull area via the area of every triangle fan from the first point, taking the
    // largest triangle: zero for collinear sets.
    float best = 0;
    for (size_t i = 1; i < unique.size(); ++i) {
        // Points (0,0), (1,0), (2,0) give a cross product of 0 and are refused, while (0,0),
        // (1,0), (0,1) give 1 and pass. Every pair must be tried, because one collinear triple
        // says nothing about the others.
        for (size_t j = i + 1; j < unique.size(); ++j) {
            best = std::max(best, std::fabs(b2Cross(unique[i] - unique[0], unique[j] - unique[0])));
        }
    }
    return best > 4 * b2_epsilon;
}

// Reads one fixture and stores its geometry in metres at scale 1. `toMetres` already includes both
// the pixel ratio and the content scale, so neither may be applied again later.
PhysicsFixtureDefinition parseFixture(const ValueMap& f, double toMetres, const std::string& where) {
    PhysicsFixtureDefinition d;
    d.categoryBits = static_cast<uint16_t>(wholeNumber(f, "filter_categoryBits", 0x0001, 0, 0xFFFF, where));
    d.maskBits = static_cast<uint16_t>(wholeNumber(f, "filter_maskBits", 0xFFFF, 0, 0xFFFF, where));
    // The limits are those of int16_t, so the cast can't change the value. The two bit masks above
    // are limited to 0xFFFF for the same reason.
    d.groupIndex = static_cast<int16_t>(wholeNumber(f, "filter_groupIndex", 0, -32768, 32767, where));
    d.friction = static_cast<float>(number(f, "friction", 0.2, where));
    d.density = static_cast<float>(number(f, "density", 0.0, where));
    d.restitution = static_cast<float>(number(f, "restitution", 0.0, where));
    if (auto it = f.find("isSensor"); it != f.end()) {
        if (it->second.getType() != Value::Type::Boolean) throw ShapeError(where + ": \"isSensor\" is not true or false");
        d.isSensor = it->second.asBool();
    }
    // The key is tested first so that the optional stays empty when it is absent, which keeps "not
    // given" distinct from a stored 0.
    if (f.count("userdataCbValue")) {
        d.userdataCbValue = static_cast<int>(wholeNumber(f, "userdataCbValue", 0, INT32_MIN, INT32_MAX, where));
    }
    const Value& typeValue = need(f, "fixture_type", where);
    // A value that isn't a string becomes empty text, which matches neither type and ends in the
    // "unknown" error below.
    std::string type = typeValue.getType() == Value::Type::String ? typeValue.asString() : std::string();
    if (type == "POLYGON") {
        d.type = PhysicsFixtureDefinition::Type::Polygon;
        const ValueVector& polygons = needArray(f, "polygons", where);
        if (polygons.empty()) throw ShapeError(where + " has no polygons");
        for (size_t i = 0; i < polygons.size(); ++i) {
            std::string at = where + ", polygon " + std::to_string(i);
            if (polygons[i].getType() != Value::Type::Vector) throw ShapeError(at + " is not an array of points");
            std::vector<b2Vec2> points;
            for (const Value& point : polygons[i].asValueVector()) {
                b2Vec2 p = parsePoint(point, at);
                // The product is computed in double and narrowed once. With 32 pixels per metre
                // and content scale 2, toMetres is 0.015625, so a coordinate of 64 becomes 1
                // metre.
                points.emplace_back(static_cast<float>(p.x * toMetres), static_cast<float>(p.y * toMetres));
            }
            // isUsablePolygon tests the count as well, but testing it here first gives a message
            // with the actual number of vertices instead of "degenerate".
            if (points.size() < 3 || points.size() > b2_maxPolygonVertices) {
                throw ShapeError(at + " has " + std::to_string(points.size()) + " vertices; Box2D takes 3 to " +
                                 std::to_string(b2_maxPolygonVertices));
            }
            if (!isUsablePolygon(points)) throw ShapeError(at + " is degenerate (no area)");
            d.polygons.push_back(std::move(points));
        }
    } else if (type == "CIRCLE") {
        d.type = PhysicsFixtureDefinition::Type::Circle;
        const ValueMap& circle = needMap(f, "circle", where);
        // A missing radius becomes -1 and fails the next test, so it is reported in the same way
        // as a zero or negative one.
        double radius = number(circle, "radius", -1, where + ", circle");
        if (!(radius > 0)) throw ShapeError(where + ", circle: \"radius\" must be a positive number");
        d.radius = static_cast<float>(radius * toMetres);
        b2Vec2 position = parsePoint(need(circle, "position", where + ", circle"), where + ", circle");
        d.center.Set(static_cast<float>(position.x * toMetres), static_cast<float>(position.y * toMetres));
        // The radius and position were finite as doubles but may have overflowed when narrowed to
        // float, so the stored values are checked again.
        if (!std::isfinite(d.radius) || !d.center.IsValid()) {
            throw ShapeError(where + ", circle: radius or position is too large");
        }
    } else {
        throw ShapeError(where + ": unknown \"fixture_type\" '" + type + "' (POLYGON or CIRCLE)");
    }
    return d;
}

}  // namespace

// Builds the result in a local map and hands it over only after the last body has parsed. Any
// exception on the way discards it, and the message gets `nameForErrors` in front.
ReadResult<PhysicsBodyDefinitions> PhysicsShapeCache::parseBodyDefinitions(const ValueMap& plist,
                                                                           const std::string& nameForErrors,
                                                                           float contentScaleFactor) {
    try {
        // Written as "not greater than zero" so that NaN, which fails every comparison, is refused
        // along with zero and negatives.
        if (!(contentScaleFactor > 0) || !std::isfinite(contentScaleFactor)) {
            throw ShapeError("the content scale factor must be positive");
        }
        const ValueMap& metadata = needMap(plist, "metadata", "the file");
        // A file without "format" is treated as format 1.
        long long format = wholeNumber(metadata, "format", 1, INT32_MIN, INT32_MAX, "metadata");
        if (format != 1) throw ShapeError("metadata: format " + std::to_string(format) + " is not supported (1 is)");
        double ptm = number(metadata, "ptm_ratio", -1, "metadata");
        if (!(ptm > 0)) throw ShapeError("metadata: \"ptm_ratio\" must be a positive number");
        // Both divisors have been checked as positive by now. A ratio of 32 and a content scale of
        // 2 give 1 / 32 / 2 = 0.015625 metres per pixel.
        const double toMetres = 1.0 / ptm / contentScaleFactor;

        PhysicsBodyDefinitions bodies;
        for (const auto& [name, entry] : needMap(plist, "bodies", "the file")) {
            std::string where = "body '" + name + "'";
            if (entry.getType() != Value::Type::Map) throw ShapeError(where + " is not a dictionary");
            const ValueMap& body = entry.asValueMap();
            PhysicsBodyDefinition definition;
            if (body.count("anchorpoint")) {
                b2Vec2 a = parsePoint(body.at("anchorpoint"), where + ", anchorpoint");
                // The anchor is relative to the art, so it is not multiplied by toMetres like the
                // fixture points.
                definition.anchorPoint = Vec2(a.x, a.y);
            }
            // The array must be present but may be empty, which gives a known body that adds no
            // fixtures.
            const ValueVector& fixtures = needArray(body, "fixtures", where);
            for (size_t i = 0; i < fixtures.size(); ++i) {
                std::string at = where + ", fixture " + std::to_string(i);
                if (fixtures[i].getType() != Value::Type::Map) throw ShapeError(at + " is not a dictionary");
                definition.fixtures.push_back(parseFixture(fixtures[i].asValueMap(), toMetres, at));
            }
            bodies.emplace(name, std::move(definition));
        }
        return ReadResult<PhysicsBodyDefinitions>::success(std::move(bodies));
    } catch (const std::exception& e) {
        return ReadResult<PhysicsBodyDefinitions>::failure(nameForErrors + ": " + e.what());
    }
}

ReadResult<PhysicsBodyDefinitions> PhysicsShapeCache::readBodyDefinitions(const std::string& path,
                                                                          float contentScaleFactor) {
    ReadResult<ValueMap> plist = PlistReader::readDictionaryFromFile(path);
    // The plist reader's error is passed on as it is; only errors from the parser below get the
    // path put in front.
    if (!plist.ok()) return ReadResult<PhysicsBodyDefinitions>::failure(plist.error());
    return parseBodyDefinitions(plist.value(), path, contentScaleFactor);
}

// Creates the cache on first use, and again, empty, on the first call after destroyInstance.
// Pointers obtained before destroyInstance must not be used after it.
PhysicsShapeCache* PhysicsShapeCache::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot = std::make_unique<PhysicsShapeCache>();
    return slot.get();
}

void PhysicsShapeCache::destroyInstance() { instanceSlot().reset(); }

bool PhysicsShapeCache::addShapesWithFile(const std::string& path, float contentScaleFactor) {
    // Files are remembered by path alone, so a second call with another content scale returns true
    // and keeps the sizes from the first load. Call removeAllShapes first to load it at a new
    // scale.
    if (loadedFiles_.count(path)) return true;
    ReadResult<PhysicsBodyDefinitions> read = readBodyDefinitions(path, contentScaleFactor);
    if (!read.ok()) {
        ENGINE_LOG_ERROR("physics shapes: %s", read.error().c_str());
        return false;
    }
    // emplace leaves an existing name untouched, which is how the first definition wins. Moving
    // from `read` is fine because it is discarded afterwards.
    for (auto& [name, definition] : read.value()) bodies_.emplace(name, std::move(definition));
    // Recorded only after success, so a file that failed can be tried again once it has been
    // corrected.
    loadedFiles_.insert(path);
    return true;
}

bool PhysicsShapeCache::addShapesWithFile(const std::string& file) {
    std::string path = resolveAssetPath(file);
    if (path.empty()) {
        ENGINE_LOG_ERROR("physics shapes: %s: file not found", file.c_str());
        return false;
    }
    return addShapesWithFile(path, getContentScaleFactor());
}

// The pointer stays valid while more files are added, since unordered_map does not move its
// elements, but removeAllShapes and destroyInstance invalidate it.
const PhysicsBodyDefinition* PhysicsShapeCache::getShape(const std::string& shapeName) const {
    auto it = bodies_.find(shapeName);
    return it == bodies_.end() ? nullptr : &it->second;
}

// An unknown name and a stored anchor of (0, 0) look the same here; hasShape tells them apart.
Vec2 PhysicsShapeCache::anchorPointForShape(const std::string& shapeName) const {
    const PhysicsBodyDefinition* d = getShape(shapeName);
    return d ? d->anchorPoint : Vec2();
}

void PhysicsShapeCache::removeAllShapes() {
    bodies_.clear();
    // The file list must be cleared with the bodies, or addShapesWithFile would report success for
    // a file whose shapes are gone.
    loadedFiles_.clear();
}

bool PhysicsShapeCache::addFixturesToBody(b2Body* body, const std::string& shapeName, float scale) const {
    const PhysicsBodyDefinition* definition = getShape(shapeName);
    if (!definition) {
        ENGINE_LOG_ERROR("physics shapes: no body definition named '%s'", shapeName.c_str());
        return false;
    }
    if (!body) {
        ENGINE_LOG_ERROR("physics shapes: no body to add '%s' to", shapeName.c_str());
        return false;
    }
    // Checked before the first fixture is made, so a bad scale leaves the body unchanged. A
    // negative scale is refused too, so shapes can't be mirrored this way.
    if (!(scale > 0) || !std::isfinite(scale)) {
        ENGINE_LOG_ERROR("physics shapes: '%s' cannot be added at scale %g", shapeName.c_str(), scale);
        return false;
    }
    bool complete = true;
    for (const PhysicsFixtureDefinition& f : definition->fixtures) {
        b2FixtureDef def;
        def.friction = f.friction;
        def.density = f.density;
        def.restitution = f.restitution;
        def.isSensor = f.isSensor;
        def.filter.categoryBits = f.categoryBits;
        def.filter.maskBits = f.maskBits;
        def.filter.groupIndex = f.groupIndex;
        if (f.type == PhysicsFixtureDefinition::Type::Circle) {
            b2CircleShape circle;
            circle.m_radius = f.radius * scale;
            circle.m_p.Set(f.center.x * scale, f.center.y * scale);
            def.shape = &circle;
            // CreateFixture clones the shape, so pointing the definition at a local variable is
            // enough.
            body->CreateFixture(&def);
            continue;
        }
        // One definition may hold several polygons, and each becomes its own fixture. They share
        // `def`, so friction, filter and sensor settings are the same for all of them.
        for (const std::vector<b2Vec2>& polygon : f.polygons) {
            // The fixed array is large enough because parseFixture refuses polygons with more
            // vertices than this before they can reach the cache.
            b2Vec2 vertices[b2_maxPolygonVertices];
            std::vector<b2Vec2> scaled;
            for (size_t i = 0; i < polygon.size(); ++i) {
                vertices[i].Set(polygon[i].x * scale, polygon[i].y * scale);
                scaled.push_back(vertices[i]);
            }
            // A polygon accepted at scale 1 can fail here, because the weld distance does not
            // shrink with the shape. At a small enough scale its corners merge into fewer than 3
            // points.
            if (!isUsablePolygon(scaled)) {
                ENGINE_LOG_ERROR("physics shapes: a polygon of '%s' is too small at scale %g; skipped",
                                 shapeName.c_str(), scale);
                complete = false;
                // Only this polygon is left out. Fixtures already created stay on the body, so a
                // false result can mean that it was partly filled.
                continue;
            }
            b2PolygonShape shape;
            shape.Set(vertices, static_cast<int32>(polygon.size()));
            def.shape = &shape;
            body->CreateFixture(&def);
        }
    }
    return complete;
}

}  // namespace engine
