// The local ranking's reader (bounded, as every outside file is read) and writer.
#include "game/bridge/local_ranking.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "engine/base/json_document.h"

namespace pelmora::bridge {

// Converts the local ranking between JSON text and a map from board number to stage. Reading
// refuses text that is not an object but passes over single members that do not fit, so one bad
// entry does not lose the others. Writing follows the map's ascending board order.
std::optional<std::map<int, int>> LocalRanking::fromJson(const std::string& text, std::string* error) {
    rapidjson::Document doc;
    std::string why;
    if (!engine::parseJsonDocument(doc, text, engine::kMaxJsonDepth, &why)) {
        if (error) *error = why;
        return std::nullopt;
    }
    if (!doc.IsObject()) {
        if (error) *error = "the top level is not an object";
        return std::nullopt;
    }
    std::map<int, int> boards;
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        const char* name = it->name.GetString();
        char* end = nullptr;
        // strtol reports overflow only through errno and does not clear it on success, so an old
        // error would reject a good name.
        errno = 0;
        const long board = std::strtol(name, &end, 10);
        // The whole name must be a number that fits an int: "12" passes, while "", "12a" and
        // "99999999999" do not. The length check catches a name with text after an embedded null
        // character.
        const bool whole = end != name && *end == '\0' && errno == 0 && board >= INT_MIN && board <= INT_MAX &&
                           it->name.GetStringLength() == static_cast<rapidjson::SizeType>(end - name);
        // If two names give the same board, such as "7" and "07", the later one wins.
        if (whole && it->value.IsInt()) boards[static_cast<int>(board)] = it->value.GetInt();
    }
    return boards;
}

std::string LocalRanking::toJson(const std::map<int, int>& boards) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    for (const auto& [board, stage] : boards) {
        w.Key(std::to_string(board).c_str());
        w.Int(stage);
    }
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

}  // namespace pelmora::bridge
