// Conversion between UTF-8 and the virtual machine's modified UTF-8.
#include "engine/host/modified_utf8.h"

#include <cstdint>

#include "engine/host/host_value.h"

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void appendThreeBytes(std::string& out, char32_t unit) {
    out += static_cast<char>(0xE0 | (unit >> 12));
    out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (unit & 0x3F));
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        appendThreeBytes(out, c);
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// One unit of modified UTF-8 at text[i]: a character of one, two or three bytes, where the
// three-byte form may be a surrogate half. Sets `length`; false when the bytes are malformed
// (overlong forms other than C0 80, four-byte forms, cut-off sequences).
bool readModifiedUnit(std::string_view text, size_t i, char32_t& unit, size_t& length) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        unit = lead;
        length = 1;
        return lead != 0;  // the VM never writes a bare zero byte
    }
    if ((lead & 0xE0) == 0xC0) {
        if (i + 1 >= text.size() || !isContinuation(byte(i + 1))) return false;
        unit = (char32_t(lead & 0x1F) << 6) | (byte(i + 1) & 0x3F);
        length = 2;
        return unit >= 0x80 || unit == 0;  // C0 80 is the zero; other short forms are not allowed
    }
    if ((lead & 0xF0) == 0xE0) {
        if (i + 2 >= text.size() || !isContinuation(byte(i + 1)) || !isContinuation(byte(i + 2))) return false;
        unit = (char32_t(lead & 0x0F) << 12) | (char32_t(byte(i + 1) & 0x3F) << 6) | (byte(i + 2) & 0x3F);
        length = 3;
        return unit >= 0x800;
    }
    return false;
}

bool isHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Decodes the well-formed UTF-8 character at text[i] (text has been sanitised).
char32_t readUtf8(std::string_view text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    char32_t c = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) c = (c << 6) | (byte(i + k) & 0x3F);
    i += length;
    return c;
}

}  // namespace

std::string toModifiedUtf8(std::string_view utf8) {
    const std::string clean = sanitizeUtf8(utf8);
    std::string out;
    out.reserve(clean.size() + 8);
    for (size_t i = 0; i < clean.size();) {
        const char32_t c = readUtf8(clean, i);
        if (c == 0) {
            out += "\xC0\x80";
        } else if (c >= 0x10000) {
            const char32_t v = c - 0x10000;
            appendThreeBytes(out, 0xD800 + (v >> 10));
            appendThreeBytes(out, 0xDC00 + (v & 0x3FF));
        } else {
            appendUtf8(out, c);
        }
    }
    return out;
}

std::string fromModifiedUtf8(std::string_view modified) {
    std::string out;
    out.reserve(modified.size());
    for (size_t i = 0; i < modified.size();) {
        char32_t unit = 0;
        size_t length = 1;
        if (!readModifiedUnit(modified, i, unit, length)) {
            appendUtf8(out, kReplacement);
            i += 1;
            continue;
        }
        i += length;
        if (isHighSurrogate(unit)) {
            char32_t low = 0;
            size_t lowLength = 0;
            if (i < modified.size() && readModifiedUnit(modified, i, low, lowLength) && isLowSurrogate(low)) {
                appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                i += lowLength;
            } else {
                appendUtf8(out, kReplacement);
            }
        } else if (isLowSurrogate(unit)) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

}  // namespace engine
