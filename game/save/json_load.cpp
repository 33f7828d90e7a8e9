// JSONLoad: recursive conversion of RapidJSON values; the engine's iterative depth check keeps the
// recursion to trees of sane depth.
#include "game/save/json_load.h"

#include "engine/base/json_document.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace pelmora {
namespace {

// False for null, which the caller leaves out.
bool convert(const rapidjson::Value& json, engine::Value& out, int depth) {
    if (json.IsObject()) {
        out = engine::Value(depth < JSONLoad::kMaxDepth ? JSONLoad::toDictionary(json) : engine::ValueMap());
    } else if (json.IsArray()) {
        out = engine::Value(depth < JSONLoad::kMaxDepth ? JSONLoad::toArray(json) : engine::ValueVector());
    } else if (json.IsString()) {
        out = engine::Value(std::string(json.GetString(), json.GetStringLength()));
    } else if (json.IsInt()) {
        out = engine::Value(json.GetInt());
    } else if (json.IsNumber()) {
        // RapidJSON lets a few over-long literals through as infinity, which JSON cannot write
        // back; such a number is left out like a null.
        if (!std::isfinite(json.GetDouble())) return false;
        out = engine::Value(json.GetDouble());
    } else if (json.IsBool()) {
        out = engine::Value(json.GetBool());
    } else {
        return false;
    }
    return true;
}

// Conversion depth of the current call chain; public entry points start at zero.
thread_local int t_depth = 0;

struct DepthGuard {
    DepthGuard() { ++t_depth; }
    ~DepthGuard() { --t_depth; }
};

}  // namespace

engine::ValueMap JSONLoad::toDictionary(const rapidjson::Value& json) {
    engine::ValueMap result;
    if (!json.IsObject()) return result;
    DepthGuard guard;
    for (auto it = json.MemberBegin(); it != json.MemberEnd(); ++it) {
        engine::Value value;
        if (!convert(it->value, value, t_depth)) continue;
        // Member names are read as C texts, so a name is cut at an embedded NUL.
        result[std::string(it->name.GetString())] = std::move(value);
    }
    return result;
}

engine::ValueVector JSONLoad::toArray(const rapidjson::Value& json) {
    engine::ValueVector result;
    if (!json.IsArray()) return result;
    DepthGuard guard;
    result.reserve(json.Size());
    for (const auto& element : json.GetArray()) {
        engine::Value value;
        if (convert(element, value, t_depth)) result.push_back(std::move(value));
    }
    return result;
}

int JSONLoad::nestingDepth(const rapidjson::Value& json) { return engine::jsonNestingDepth(json); }

}  // namespace pelmora
