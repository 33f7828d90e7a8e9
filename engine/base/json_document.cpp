// The bounded JSON reader: iterative parse, then an iterative depth walk.
#include "engine/base/json_document.h"

#include <rapidjson/error/en.h>

#include <utility>
#include <vector>

namespace engine {

// Parses the text with an explicit-stack parser, then measures the finished tree with
// jsonNestingDepth and refuses it when it is too deep. The limit is tested only after the whole
// text has been read, so it protects code that walks the tree later. Exactly maxDepth levels still
// pass.
bool parseJsonDocument(rapidjson::Document& document, std::string_view text, int maxDepth, std::string* error) {
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document.HasParseError()) {
        if (error) {
            *error = std::string(rapidjson::GetParseError_En(document.GetParseError())) + " at offset " +
                     std::to_string(document.GetErrorOffset());
        }
        return false;
    }
    if (jsonNestingDepth(document) > maxDepth) {
        if (error) *error = "nested deeper than " + std::to_string(maxDepth) + " levels";
        // Drops the tree so that a caller cannot go on to walk it.
        document.SetNull();
        return false;
    }
    return true;
}

int jsonNestingDepth(const rapidjson::Value& json) {
    // Each entry pairs a value with the number of containers around it. For [[1],2] the arrays
    // give 1 and 2, so the result is 2.
    std::vector<std::pair<const rapidjson::Value*, int>> pending{{&json, 0}};
    int deepest = 0;
    while (!pending.empty()) {
        const auto [value, depth] = pending.back();
        pending.pop_back();
        if (value->IsObject()) {
            const int inner = depth + 1;
            if (inner > deepest) deepest = inner;
            for (auto it = value->MemberBegin(); it != value->MemberEnd(); ++it) pending.push_back({&it->value, inner});
        } else if (value->IsArray()) {
            const int inner = depth + 1;
            if (inner > deepest) deepest = inner;
            for (const auto& element : value->GetArray()) pending.push_back({&element, inner});
        }
    }
    return deepest;
}

}  // namespace engine
