// JSONLoad: a parsed RapidJSON tree to the engine's value maps and vectors.
#pragma once

#include <rapidjson/document.h>

#include "engine/base/json_document.h"
#include "engine/base/value.h"

namespace pelmora {

class JSONLoad {
public:
    // Deepest nesting converted. A deeper tree (a crafted or corrupted file) converts to nothing
    // rather than exhausting the stack.
    static constexpr int kMaxDepth = engine::kMaxJsonDepth;

    // Objects become maps, arrays vectors, strings texts; numbers that fit a 32-bit signed integer
    // become integers, every other number a double; null members and elements are left out.
    // A value of the wrong kind gives an empty container.
    static engine::ValueMap toDictionary(const rapidjson::Value& json);
    static engine::ValueVector toArray(const rapidjson::Value& json);

    // The depth of the deepest object or array in `json` (a scalar is 0, "[]" is 1).
    static int nestingDepth(const rapidjson::Value& json);
};

}  // namespace pelmora
