// Floating-point numbers to and from text. Reading works the way std::from_chars does: no leading
// blanks, no '+', the "C" locale's decimal point whatever the process's locale, the value left
// alone when the number is out of range. Integers go straight through std::from_chars and
// to_chars; every compiler we build with has those, not all of them the floating-point overloads.
#pragma once

#include <charconv>
#include <string>

namespace engine {

// Parses the longest number at the start of [first, last) into `value`, as the from_chars overload
// for double (with `hex`: hexadecimal digits without a "0x" prefix, as chars_format::hex).
std::from_chars_result readFloatingNumber(const char* first, const char* last, double& value, bool hex = false);
std::from_chars_result readFloatingNumber(const char* first, const char* last, float& value);

// printf's %.<digits>g, in the "C" locale whatever the process's locale.
std::string formatGeneralNumber(double value, int digits);
// The shortest %g text that reads back as exactly `value` ("nan", "inf", "-inf" as they are).
std::string formatShortestNumber(float value);

}  // namespace engine
