// data_converter: building and reading the save snapshot.
#include "game/save/data_converter.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace pelmora::data_converter {
namespace {

// Turns a user record into a map of decimal texts and reads such a map back. Writing nests the
// item map under "item"; reading passes that nested map to the item overload of parse, which
// merges it into the record's items. Texts become numbers through intFromWholeText there, while
// "coin" goes through the value's own asInt.
std::string decimal(int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", value);
    return buffer;
}

}  // namespace

int intFromWholeText(const std::string& text) {
    if (text.empty()) return 0;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // strtol reports overflow only through errno, hence the reset before the call. The int bounds
    // matter where long is wider: "2147483648" gives 0, as does "12x".
    if (end == text.c_str() || *end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX) return 0;
    return static_cast<int>(value);
}

engine::ValueMap mapFrom(const ItemCountMap& items) {
    engine::ValueMap map;
    map.reserve(items.size());
    for (const auto& [type, count] : items) map.emplace(decimal(static_cast<int>(type)), engine::Value(decimal(count)));
    return map;
}

engine::ValueMap mapFrom(const UserData* data) {
    if (!data) return {};
    engine::ValueMap map;
    map.reserve(2);
    map.emplace("coin", engine::Value(decimal(data->coin)));
    map.emplace("item", engine::Value(mapFrom(data->item)));
    return map;
}

bool parse(const engine::ValueMap& map, ItemCountMap& items) {
    for (const auto& [key, value] : map) {
        // Overwrites or inserts; item types the map does not list keep their counts.
        items[static_cast<ItemType>(intFromWholeText(key))] = intFromWholeText(value.asString());
    }
    return true;
}

bool parse(const engine::ValueMap& map, UserData* data) {
    if (map.empty() || !data) return false;
    if (const auto coin = map.find("coin"); coin != map.end()) data->coin = coin->second.asInt();
    if (const auto item = map.find("item"); item != map.end() && item->second.getType() == engine::Value::Type::Map) {
        parse(item->second.asValueMap(), data->item);
    }
    return true;
}

}  // namespace pelmora::data_converter
