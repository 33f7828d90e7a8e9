// JSONUtils: the engine's variant values to compact JSON text (our own writer, byte-exact) and
// JSON text back to values (RapidJSON, strict). The save file is its one user.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "engine/base/value.h"

namespace pelmora {

// Escapes text for a JSON string: control bytes, '"' and '\' become \u00XX (lower-case hex);
// every other byte, UTF-8 included, is copied unchanged.
std::string convert_string(const std::string& text);

class JSONUtils {
public:
    // The shared converter. It holds no data, so first use from two threads at once is safe.
    static JSONUtils* getInstance();
    static void destroyInstance();

    // {"key":value,...} in the map's own order. Empty map: "{}". Empty values, bytes, unsigned
    // numbers and int-keyed maps are left out; a map of nothing but those gives "".
    std::string JSONStringFromDictionary(engine::ValueMap map) const;
    // [value,...] with the same rules; empty vector: "[]".
    std::string JSONStringFromArray(const engine::ValueVector& vector) const;
    // A map or vector as above, any other kind "".
    std::string JSONStringFromValue(const engine::Value& value) const;

    // A map for a JSON object, a vector for an array, the empty value for anything else or for
    // text that does not parse.
    engine::Value valueFromString(const std::string& text) const;
    // Parses `text` (up to its first NUL) as standard JSON; true when it parsed and is nested no
    // deeper than JSONLoad::kMaxDepth.
    bool parseJSONFromString(rapidjson::Document& document, const std::string& text) const;
};

}  // namespace pelmora
