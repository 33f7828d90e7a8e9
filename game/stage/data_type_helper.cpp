// Strict text-to-integer conversion.
#include "game/stage/data_type_helper.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace pelmora {

int DataTypeHelper::intFromString(const std::string& text) {
    if (text.empty()) return 0;
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    // strtol skips leading blanks itself; trailing characters of any kind (blanks included) refuse.
    if (end == begin || *end != '\0') return 0;
    // An embedded NUL would end the C string early: the whole text must have been read.
    if (static_cast<size_t>(end - begin) != text.size()) return 0;
    if (errno == ERANGE || value < INT_MIN || value > INT_MAX) return 0;
    return static_cast<int>(value);
}

}  // namespace pelmora
