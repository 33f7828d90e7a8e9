// Fuzz body: JSON text through the save file's reader; whatever it reads, the writer writes and
// the reader reads back equal. Two losses are the format's own: doubles keep 16 significant
// digits, and a double with an integral value may come back as an integer. Keys are written
// unescaped, so the round trip is only promised for keys that need no escaping.
#include <cmath>
#include <string>

#include "engine/base/value.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_environment.h"
#include "fuzz/fuzz_targets.h"
#include "game/save/json_utils.h"

namespace pelmora::fuzz {
namespace {

// Parses the input, writes the value out and parses it again, then compares the two values. The
// helpers set the terms of that comparison: writable decides whether a value takes part at all,
// and equalAsRead walks both trees together, with sameNumber allowing for rounding. Input that
// reads as nothing, or that has a key needing an escape, ends the run early without a failure.
bool isNumber(const engine::Value& value) {
    return value.getType() == engine::Value::Type::Integer || value.getType() == engine::Value::Type::Double;
}

bool sameNumber(double a, double b) {
    // Exact equality comes first: it settles two zeros, and two equal infinities, whose difference
    // would be NaN.
    if (a == b) return true;
    const double scale = std::fmax(std::fabs(a), std::fabs(b));
    // The tolerance is relative. Rounding to 16 significant digits moves a value by at most about
    // 5e-16 of its size, so 1e-15 leaves room for it at any ordinary magnitude.
    return std::fabs(a - b) <= scale * 1e-15;
}

bool keyNeedsNoEscape(const std::string& key) {
    for (const char ch : key) {
        // Where char is signed, bytes from 0x80 up, as in UTF-8 text, would be negative and count
        // as control characters without this cast.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 32 || c == '"' || c == '\\') return false;
    }
    return true;
}

// Searches the whole tree, since one bad key at any depth spoils the written text. Only keys can
// rule a value out; strings held as values do not.
bool writable(const engine::Value& value) {
    if (value.getType() == engine::Value::Type::Map) {
        for (const auto& [key, member] : value.asValueMap()) {
            if (!keyNeedsNoEscape(key) || !writable(member)) return false;
        }
    } else if (value.getType() == engine::Value::Type::Vector) {
        for (const engine::Value& element : value.asValueVector()) {
            if (!writable(element)) return false;
        }
    }
    return true;
}

bool equalAsRead(const engine::Value& a, const engine::Value& b) {
    // Numbers are compared before types, so a double 2.0 that comes back as the integer 2 still
    // matches.
    if (isNumber(a) && isNumber(b)) return sameNumber(a.asDouble(), b.asDouble());
    if (a.getType() != b.getType()) return false;
    switch (a.getType()) {
        case engine::Value::Type::Map: {
            const engine::ValueMap& left = a.asValueMap();
            const engine::ValueMap& right = b.asValueMap();
            // With equal sizes and unique keys, finding every left key on the right proves the key
            // sets match, so no second pass is needed.
            if (left.size() != right.size()) return false;
            for (const auto& [key, member] : left) {
                auto other = right.find(key);
                if (other == right.end() || !equalAsRead(member, other->second)) return false;
            }
            return true;
        }
        case engine::Value::Type::Vector: {
            const engine::ValueVector& left = a.asValueVector();
            const engine::ValueVector& right = b.asValueVector();
            // This must precede the loop, which indexes right by left's length.
            if (left.size() != right.size()) return false;
            for (size_t i = 0; i < left.size(); ++i) {
                if (!equalAsRead(left[i], right[i])) return false;
            }
            return true;
        }
        // What remains are values without members, already known to have the same type.
        default: return a == b;
    }
}

}  // namespace

int fuzzOneJson(const uint8_t* data, size_t size) {
    ensureFuzzEnvironment();
    const std::string text(reinterpret_cast<const char*>(data), size);
    JSONUtils* json = JSONUtils::getInstance();
    const engine::Value read = json->valueFromString(text);
    const engine::Value::Type type = read.getType();
    PELMORA_FUZZ_CHECK(type == engine::Value::Type::None || type == engine::Value::Type::Map ||
                           type == engine::Value::Type::Vector,
                       "the reader gives a map, a vector or nothing");
    // A value with such a key is dropped here, before writing, because its text may not parse
    // back.
    if (type == engine::Value::Type::None || !writable(read)) return 0;

    const std::string written = json->JSONStringFromValue(read);
    const engine::Value again = json->valueFromString(written);
    // Checked apart from equality, so a failed second read is reported as such and not as a
    // difference in content.
    PELMORA_FUZZ_CHECK(again.getType() == type, "what the writer writes, the reader reads");
    PELMORA_FUZZ_CHECK(equalAsRead(read, again), "what the writer writes reads back equal");
    return 0;
}

}  // namespace pelmora::fuzz
