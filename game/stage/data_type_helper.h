// Strict conversions of texts to numbers, for data that must not be misread.
#pragma once

#include <string>

namespace pelmora {

class DataTypeHelper {
public:
    // The text as a base-10 integer (optional leading blanks and a sign) when the whole text is
    // consumed and the number fits an int; 0 otherwise, and for an empty text.
    static int intFromString(const std::string& text);
};

}  // namespace pelmora
