// Reading a JSON file that may be damaged or crafted: RapidJSON's iterative parser (its stack on
// the heap, so a file of a million '[' cannot overflow ours) and a cap on the nesting depth, so
// that code walking the tree afterwards never meets a pathological one.
#pragma once

#include <rapidjson/document.h>

#include <string>
#include <string_view>

namespace engine {

// Deeper than any file the game reads or writes; a deeper tree is refused.
inline constexpr int kMaxJsonDepth = 256;

// Parses `text` into `document`; false with a one-line reason in `error` on a syntax error or a
// tree nested deeper than `maxDepth`.
[[nodiscard]] bool parseJsonDocument(rapidjson::Document& document, std::string_view text,
                                     int maxDepth = kMaxJsonDepth, std::string* error = nullptr);

// The depth of the deepest object or array in `json` (a scalar is 0, "[]" is 1), walked without
// recursion.
int jsonNestingDepth(const rapidjson::Value& json);

}  // namespace engine
