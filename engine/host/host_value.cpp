// Value kinds crossing to the host, and the UTF-8 check applied to every text passed across.
#include "engine/host/host_value.h"

namespace engine {

const char* hostTypeName(HostType type) {
    switch (type) {
        case HostType::Void: return "void";
        case HostType::Boolean: return "boolean";
        case HostType::Byte: return "byte";
        case HostType::Char: return "char";
        case HostType::Short: return "short";
        case HostType::Int: return "int";
        case HostType::Long: return "long";
        case HostType::Float: return "float";
        case HostType::Double: return "double";
        case HostType::String: return "string";
        case HostType::Object: return "object";
        case HostType::Array: return "array";
    }
    return "unknown";
}

bool hostValueFits(const HostValue& value, HostType type) {
    switch (type) {
        case HostType::Void: return std::holds_alternative<std::monostate>(value);
        case HostType::Boolean: return std::holds_alternative<bool>(value);
        case HostType::Byte:
        case HostType::Char:
        case HostType::Short:
        case HostType::Int: return std::holds_alternative<int32_t>(value);
        case HostType::Long: return std::holds_alternative<int64_t>(value);
        case HostType::Float: return std::holds_alternative<float>(value);
        case HostType::Double: return std::holds_alternative<double>(value);
        case HostType::String: return std::holds_alternative<std::string>(value);
        case HostType::Object:
        case HostType::Array: return false;
    }
    return false;
}

namespace {

// Length of the well-formed sequence starting at text[i], or 0 when it is malformed.
size_t wellFormedLength(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return 1;
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the first continuation byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    }
    return length;
}

}  // namespace

bool isValidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const size_t n = wellFormedLength(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string sanitizeUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t n = wellFormedLength(text, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

}  // namespace engine
