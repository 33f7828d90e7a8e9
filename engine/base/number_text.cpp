// Floating-point text through the C library's strtod_l and snprintf in the "C" locale, with the
// edges that strtod takes and from_chars does not (blanks, '+', a "0x" prefix in decimal text) cut
// off first.
#include "engine/base/number_text.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <algorithm>
#include <string>

namespace engine {

namespace {

locale_t classicLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

template <typename Number, typename Parse>
std::from_chars_result readNumber(const char* first, const char* last, Number& value, bool hex, Parse parse) {
    const std::from_chars_result invalid{first, std::errc::invalid_argument};
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative) ++p;
    if (p == last) return invalid;
    // Only what from_chars itself would begin with: a digit, a point, or inf / nan.
    const char c = *p;
    const bool startsNumber = hex ? (isHexDigit(c) || c == '.') : (isDecimalDigit(c) || c == '.');
    if (!startsNumber && c != 'i' && c != 'I' && c != 'n' && c != 'N') return invalid;

    std::string text;
    if (negative) text += '-';
    const std::size_t prefix = hex ? 2 : 0;
    if (hex) text += "0x";
    text.append(p, last);
    // In decimal text "0x1p3" is the number 0 followed by other characters.
    const std::size_t digits = text.size() - (last - p);
    if (!hex && text.size() > digits + 1 && text[digits] == '0' && (text[digits + 1] == 'x' || text[digits + 1] == 'X')) {
        text.resize(digits + 1);
    }

    errno = 0;
    char* end = nullptr;
    const Number parsed = parse(text.c_str(), &end, classicLocale());
    const std::size_t used = static_cast<std::size_t>(end - text.c_str());
    if (used <= prefix + (negative ? 1 : 0)) return invalid;
    const char* stop = first + (used - prefix);
    if (errno == ERANGE) {
        // Overflow gives a huge value, underflow zero: neither is the number written. A tiny number
        // that still has a (subnormal) value is taken, as from_chars takes it.
        const Number magnitude = parsed < 0 ? -parsed : parsed;
        if (magnitude == 0 || magnitude >= Number(1)) return {stop, std::errc::result_out_of_range};
    }
    value = parsed;
    return {stop, std::errc()};
}

}  // namespace

std::from_chars_result readFloatingNumber(const char* first, const char* last, double& value, bool hex) {
    return readNumber(first, last, value, hex, [](const char* text, char** end, locale_t locale) {
        return strtod_l(text, end, locale);
    });
}

std::from_chars_result readFloatingNumber(const char* first, const char* last, float& value) {
    return readNumber(first, last, value, false, [](const char* text, char** end, locale_t locale) {
        return strtof_l(text, end, locale);
    });
}

std::string formatGeneralNumber(double value, int digits) {
    char buffer[64];
    const locale_t previous = uselocale(classicLocale());
    const int n = std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    uselocale(previous);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(std::min<int>(n, sizeof buffer - 1))) : std::string("0");
}

std::string formatShortestNumber(float value) {
    if (!std::isfinite(value)) return formatGeneralNumber(value, 1);
    for (int digits = 1; digits < 9; ++digits) {
        const std::string text = formatGeneralNumber(value, digits);
        float back = 0;
        const auto [end, error] = readFloatingNumber(text.data(), text.data() + text.size(), back);
        if (error == std::errc() && end == text.data() + text.size() && back == value) return text;
    }
    return formatGeneralNumber(value, 9);  // nine significant digits always read back as the same float
}

}  // namespace engine
