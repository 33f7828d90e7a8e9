// data_converter: UserData to and from the snapshot map that the save file stores, where every
// leaf is a decimal text: {"coin":"1250","item":{"0":"1","1":"0","2":"0"}}.
#pragma once

#include "engine/base/value.h"
#include "game/save/user_data.h"

namespace pelmora::data_converter {

engine::ValueMap mapFrom(const ItemCountMap& items);
// "coin" and "item"; an empty map for a missing record.
engine::ValueMap mapFrom(const UserData* data);

// Sets the count of each listed item type (adding types not present). Keys and counts that are
// not wholly decimal numbers read as 0. Always true.
bool parse(const engine::ValueMap& map, ItemCountMap& items);
// Empty map: false and the record untouched. Otherwise "coin" (leading digits) and the "item"
// map, whichever are present, replace the record's. True.
bool parse(const engine::ValueMap& map, UserData* data);

// The whole text as a base-10 integer (leading blanks and a sign allowed), else 0.
int intFromWholeText(const std::string& text);

}  // namespace pelmora::data_converter
