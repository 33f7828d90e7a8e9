// Prints a stage map as the engine's map reader delivers it, as JSON: the object groups in file
// order, each object's value map with its keys sorted. The stage tools compare this with their
// own reading of the same file, so the maps and the engine reader are held to one reading.
//   stage_dump MAP.tmx            (content scale 2; exit status 1 with one line when unreadable)
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/assets/tmx_reader.h"
#include "engine/base/value.h"

namespace {

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string json(const engine::Value& v) {
    using T = engine::Value::Type;
    switch (v.getType()) {
    case T::None:
        return "null";
    case T::Integer:
    case T::Byte:
    case T::Unsigned:
        return std::to_string(v.asInt());
    case T::Float:
    case T::Double: {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.9g", v.asDouble());
        return buf;
    }
    case T::Boolean:
        return v.asBool() ? "true" : "false";
    case T::String:
        return quoted(v.asString());
    case T::Vector: {
        std::string out = "[";
        for (const auto& item : v.asValueVector()) out += (out.size() > 1 ? "," : "") + json(item);
        return out + "]";
    }
    case T::Map: {
        std::vector<std::string> keys;
        for (const auto& [key, value] : v.asValueMap()) keys.push_back(key);
        std::sort(keys.begin(), keys.end());
        std::string out = "{";
        for (const auto& key : keys) out += (out.size() > 1 ? "," : "") + quoted(key) + ":" + json(v.asValueMap().at(key));
        return out + "}";
    }
    case T::IntKeyMap:
        return "null";
    }
    return "null";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: stage_dump MAP.tmx\n");
        return 2;
    }
    auto result = engine::TMXReader::readFile(argv[1], 2.0f);
    if (!result.ok()) {
        std::fprintf(stderr, "%s\n", result.error().c_str());
        return 1;
    }
    const engine::TMXMapInfo& map = result.value();
    std::string out = "{\"width\":" + std::to_string(map.width) + ",\"height\":" + std::to_string(map.height) +
                      ",\"tilewidth\":" + std::to_string(map.tileWidth) +
                      ",\"tileheight\":" + std::to_string(map.tileHeight) + ",\"groups\":[";
    bool first = true;
    for (const auto& group : map.objectGroups) {
        out += first ? "" : ",";
        first = false;
        out += "{\"name\":" + quoted(group.getGroupName()) + ",\"objects\":" + json(engine::Value(group.getObjects())) +
               "}";
    }
    out += "]}\n";
    std::fputs(out.c_str(), stdout);
    return 0;
}
