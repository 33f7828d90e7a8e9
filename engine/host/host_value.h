// Values that cross the boundary to the host side: the argument and result kinds of a host method,
// held in one small variant. Texts are UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The kinds a host method signature can name. Object-typed parameters other than text strings have
// no value form on our side; a signature that uses them parses, but no call can be made with it.
enum class HostType {
    Void,     // V (results only)
    Boolean,  // Z
    Byte,     // B
    Char,     // C
    Short,    // S
    Int,      // I
    Long,     // J
    Float,    // F
    Double,   // D
    String,   // Ljava/lang/String;
    Object,   // any other L...; class reference
    Array,    // [ followed by an element type
};

const char* hostTypeName(HostType type);

// An argument or a result. std::monostate is the result of a void method. Byte, Char, Short and
// Int arguments all travel as int32_t.
using HostValue = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string>;

// Whether `value` may be passed where the signature names `type`.
bool hostValueFits(const HostValue& value, HostType type);

// The text as valid UTF-8: every byte sequence that is not well-formed UTF-8 (including overlong
// forms, surrogates and code points above U+10FFFF) becomes U+FFFD. Hosts that hand texts on to a
// virtual machine abort on malformed input, so the service never passes it through.
std::string sanitizeUtf8(std::string_view text);
bool isValidUtf8(std::string_view text);

}  // namespace engine
