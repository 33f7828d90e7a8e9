// The desktop's local ranking file: one JSON object of board number -> highest stage cleared.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace pelmora::bridge {

struct LocalRanking {
    // The boards of `text`; members that are not "<whole number>": <int> are skipped. Nothing
    // (with a one-line reason in `error`) when the text is not a JSON object, or is nested too deep.
    static std::optional<std::map<int, int>> fromJson(const std::string& text, std::string* error = nullptr);
    // The file's text for `boards`, ending in a line break.
    static std::string toJson(const std::map<int, int>& boards);
};

}  // namespace pelmora::bridge
