// Value: storage, deep copies, the lenient conversions and equality.
#include "engine/base/value.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/base/number_text.h"

namespace engine {
namespace {

// Keeps one kind of content at a time in a std::variant whose index is the type tag, and converts
// it to the kind a reader asks for. The conversions switch on that tag and send text through the
// leading-number helpers. Containers are owned through unique_ptr, so copying, comparing and
// describing them recurse into nested values. The const container accessors fall back on these
// shared empty objects, while the non-const ones replace the content in place.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;
const ValueMapIntKey kEmptyIntKeyMap;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Moves `i` past the leading blanks and one sign; true when the sign is a minus.
bool skipBlanksAndSign(std::string_view text, std::size_t& i) {
    while (i < text.size() && isBlank(text[i])) ++i;
    // The sign is consumed either way, but only a minus returns true.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) return text[i++] == '-';
    return false;
}

// Leading blanks, an optional sign and as many decimal digits as follow; saturates at the
// int64 range so a very long digit string cannot overflow.
std::int64_t leadingInt64(std::string_view text) {
    std::size_t i = 0;
    const bool negative = skipBlanksAndSign(text, i);
    // Any result up to this limit can take one more digit: 922337203685477579 * 10 + 9 is
    // 9223372036854775799, still below the int64 maximum.
    constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / 10 - 1;
    std::int64_t result = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (result > kLimit) {
            // The maximum is itself above kLimit, so the remaining digits are skipped without
            // changing it.
            result = std::numeric_limits<std::int64_t>::max();
            continue;
        }
        result = result * 10 + (text[i] - '0');
    }
    // Negating the saturated maximum is representable, so the lower end is -9223372036854775807.
    return negative ? -result : result;
}

int saturateToInt(std::int64_t v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// Casting an out-of-range floating value to an integer is undefined, so the limits are tested
// before the cast. NaN needs its own test because it fails both comparisons. Values in range lose
// their fraction: 3.9 gives 3 and -3.9 gives -3 for int, while negative values give 0 for unsigned
// int.
template <typename Int>
Int floatingToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
    if (v <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    return static_cast<Int>(v);
}

std::string formatNumber(const char* format, double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, v);
    return buffer;
}

void appendDescription(const Value& value, std::string& out);

// Text goes between the quotes without escaping, as the dump is meant for people to read.
void appendQuoted(const std::string& text, std::string& out) {
    out += '"';
    out += text;
    out += '"';
}

// `open`, each element through `appendOne` with commas between, `close`.
template <typename Range, typename AppendOne>
void appendList(char open, const Range& range, char close, std::string& out, AppendOne appendOne) {
    out += open;
    // The comma goes before each element but the first, so an empty range gives just the two
    // brackets.
    bool first = true;
    for (const auto& element : range) {
        if (!first) out += ',';
        first = false;
        appendOne(element);
    }
    out += close;
}

// Appends to one shared string while recursing, so nested values need no strings of their own to
// join. A vector of 1, "a" and an empty value becomes [1,"a",null]. Maps are unordered, so the
// order of their entries must not be relied on.
void appendDescription(const Value& value, std::string& out) {
    switch (value.getType()) {
        case Value::Type::None: out += "null"; break;
        case Value::Type::String: appendQuoted(value.asString(), out); break;
        case Value::Type::Vector:
            appendList('[', value.asValueVector(), ']', out, [&out](const Value& element) {
                appendDescription(element, out);
            });
            break;
        case Value::Type::Map:
            appendList('{', value.asValueMap(), '}', out, [&out](const auto& entry) {
                appendQuoted(entry.first, out);
                out += ':';
                appendDescription(entry.second, out);
            });
            break;
        case Value::Type::IntKeyMap:
            appendList('{', value.asIntKeyMap(), '}', out, [&out](const auto& entry) {
                // Integer keys stay unquoted, which tells {3:true} apart from a text-keyed
                // {"3":true}.
                out += std::to_string(entry.first);
                out += ':';
                appendDescription(entry.second, out);
            });
            break;
        default: out += value.asString(); break;
    }
}

}  // namespace

const Value Value::Null;

// Parsing in 64 bits first lets a value beyond int be seen and capped: "3000000000" gives
// 2147483647.
int leadingIntFromText(std::string_view text) { return saturateToInt(leadingInt64(text)); }

double leadingDoubleFromText(std::string_view text) {
    std::size_t i = 0;
    const bool negative = skipBlanksAndSign(text, i);
    // A second sign ("+-1") is not a number, as with atof.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) return 0.0;
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    bool hex = false;
    // readFloatingNumber wants hexadecimal digits without their prefix, so it is cut off here:
    // "0x1p3" gives 8. A bare "0x" is too short for this branch and reads as the decimal 0.
    if (last - first > 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X')) {
        hex = true;
        first += 2;
    }
    double result = 0.0;
    const auto [end, error] = readFloatingNumber(first, last, result, hex);
    if (error == std::errc::invalid_argument) return 0.0;
    if (error == std::errc::result_out_of_range) {
        // Too large gives infinity, too small gives zero, as strtod does.
        bool tiny = false;
        // Both directions report the same error and leave the result unset, so the sign of a
        // written exponent decides: "1e999" gives infinity and "1e-999" gives 0.
        for (const char* p = first; p < end; ++p) {
            if ((*p == 'e' || *p == 'E' || *p == 'p' || *p == 'P') && p + 1 < end && p[1] == '-') tiny = true;
        }
        result = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    // The sign was consumed before parsing, so it is put back here; "-0" gives negative zero.
    return negative ? -result : result;
}

Value::Value() = default;
Value::Value(unsigned char v) : data_(v) {}
// Naming the exact stored type selects the variant alternative, and so what getType reports.
Value::Value(int v) : data_(std::int32_t{v}) {}
Value::Value(unsigned int v) : data_(std::uint32_t{v}) {}
Value::Value(float v) : data_(v) {}
Value::Value(double v) : data_(v) {}
Value::Value(bool v) : data_(v) {}
// Without this overload a string literal would become a Boolean, because pointer to bool is a
// built-in conversion and wins over one to std::string.
Value::Value(const char* v) : data_(std::string(v ? v : "")) {}
Value::Value(std::string v) : data_(std::move(v)) {}
Value::Value(std::string_view v) : data_(std::string(v)) {}
// While a container kind is held its pointer is never null; the accessors and the copy constructor
// dereference it without a test.
Value::Value(const ValueVector& v) : data_(std::make_unique<ValueVector>(v)) {}
Value::Value(ValueVector&& v) : data_(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(const ValueMap& v) : data_(std::make_unique<ValueMap>(v)) {}
Value::Value(ValueMap&& v) : data_(std::make_unique<ValueMap>(std::move(v))) {}
Value::Value(const ValueMapIntKey& v) : data_(std::make_unique<ValueMapIntKey>(v)) {}
Value::Value(ValueMapIntKey&& v) : data_(std::make_unique<ValueMapIntKey>(std::move(v))) {}

Value::Value(const Value& other) {
    std::visit(
        [this](const auto& held) {
            using T = std::decay_t<decltype(held)>;
            // The branch must be chosen at compile time, since a unique_ptr has no copy assignment
            // and the other branch would not compile for it.
            if constexpr (std::is_same_v<T, std::unique_ptr<ValueVector>> ||
                          std::is_same_v<T, std::unique_ptr<ValueMap>> ||
                          std::is_same_v<T, std::unique_ptr<ValueMapIntKey>>) {
                // Copying the container runs this constructor again for its elements, so the two
                // values share nothing.
                data_ = std::make_unique<typename T::element_type>(*held);
            } else {
                data_ = held;
            }
        },
        other.data_);
}

// A moved-from variant keeps its index but would hold a null pointer for a container. Resetting it
// to None keeps the tag and the content in step.
Value::Value(Value&& other) noexcept : data_(std::move(other.data_)) { other.data_ = std::monostate{}; }

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // The full copy is made before the old content goes, so assigning a value from inside its
        // own container works, and a failed allocation leaves this value unchanged.
        Value copy(other);
        data_ = std::move(copy.data_);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        // Moving out first keeps `v = std::move(v.asValueMap()["x"])`-style self-nesting safe.
        Storage taken = std::move(other.data_);
        // This must come before data_ is replaced, because that may destroy the container `other`
        // lives in.
        other.data_ = std::monostate{};
        data_ = std::move(taken);
    }
    return *this;
}

Value::~Value() = default;

void Value::clear() { data_ = std::monostate{}; }

// Floating values and text are first brought into int range, then the low eight bits are kept: 300
// gives 44 and -1 gives 255.
unsigned char Value::asByte() const {
    switch (getType()) {
        case Type::Byte: return std::get<unsigned char>(data_);
        case Type::Integer: return static_cast<unsigned char>(std::get<std::int32_t>(data_));
        case Type::Unsigned: return static_cast<unsigned char>(std::get<std::uint32_t>(data_));
        case Type::Float: return static_cast<unsigned char>(floatingToInt<int>(std::get<float>(data_)));
        case Type::Double: return static_cast<unsigned char>(floatingToInt<int>(std::get<double>(data_)));
        case Type::Boolean: return std::get<bool>(data_) ? 1 : 0;
        case Type::String: return static_cast<unsigned char>(leadingIntFromText(std::get<std::string>(data_)));
        default: return 0;
    }
}

int Value::asInt() const {
    switch (getType()) {
        case Type::Byte: return std::get<unsigned char>(data_);
        case Type::Integer: return std::get<std::int32_t>(data_);
        case Type::Unsigned: return static_cast<int>(std::get<std::uint32_t>(data_));
        case Type::Float: return floatingToInt<int>(std::get<float>(data_));
        case Type::Double: return floatingToInt<int>(std::get<double>(data_));
        case Type::Boolean: return std::get<bool>(data_) ? 1 : 0;
        case Type::String: return leadingIntFromText(std::get<std::string>(data_));
        default: return 0;
    }
}

unsigned int Value::asUnsignedInt() const {
    switch (getType()) {
        case Type::Byte: return std::get<unsigned char>(data_);
        case Type::Integer: return static_cast<unsigned int>(std::get<std::int32_t>(data_));
        case Type::Unsigned: return std::get<std::uint32_t>(data_);
        case Type::Float: return floatingToInt<unsigned int>(std::get<float>(data_));
        case Type::Double: return floatingToInt<unsigned int>(std::get<double>(data_));
        case Type::Boolean: return std::get<bool>(data_) ? 1u : 0u;
        // Reading through 64 bits keeps the upper half of the unsigned range: "4000000000" stays
        // whole, where leadingIntFromText would stop at 2147483647.
        case Type::String: return static_cast<unsigned int>(leadingInt64(std::get<std::string>(data_)));
        default: return 0;
    }
}

float Value::asFloat() const {
    switch (getType()) {
        case Type::Float: return std::get<float>(data_);
        case Type::String: return static_cast<float>(leadingDoubleFromText(std::get<std::string>(data_)));
        // Integers pass through double exactly and are rounded once here: 16777217 becomes
        // 16777216.
        default: return static_cast<float>(asDouble());
    }
}

double Value::asDouble() const {
    switch (getType()) {
        case Type::Byte: return std::get<unsigned char>(data_);
        case Type::Integer: return std::get<std::int32_t>(data_);
        case Type::Unsigned: return std::get<std::uint32_t>(data_);
        case Type::Float: return std::get<float>(data_);
        case Type::Double: return std::get<double>(data_);
        case Type::Boolean: return std::get<bool>(data_) ? 1.0 : 0.0;
        case Type::String: return leadingDoubleFromText(std::get<std::string>(data_));
        default: return 0.0;
    }
}

bool Value::asBool() const {
    switch (getType()) {
        case Type::Byte: return std::get<unsigned char>(data_) != 0;
        case Type::Integer: return std::get<std::int32_t>(data_) != 0;
        case Type::Unsigned: return std::get<std::uint32_t>(data_) != 0;
        // NaN compares unequal to zero, so it counts as true, here and for doubles.
        case Type::Float: return std::get<float>(data_) != 0.0f;
        case Type::Double: return std::get<double>(data_) != 0.0;
        case Type::Boolean: return std::get<bool>(data_);
        case Type::String: {
            const std::string& text = std::get<std::string>(data_);
            // The match is exact, so "0.0", "False" and " 0" are all true even though asInt reads
            // them as 0.
            return !(text.empty() || text == "0" || text == "false");
        }
        default: return false;
    }
}

std::string Value::asString() const {
    switch (getType()) {
        case Type::Byte: return std::to_string(std::get<unsigned char>(data_));
        case Type::Integer: return std::to_string(std::get<std::int32_t>(data_));
        case Type::Unsigned: return std::to_string(std::get<std::uint32_t>(data_));
        // Seven digits hide float noise, so 0.1f gives "0.1"; larger numbers turn to exponents, as
        // 12345678 gives "1.234568e+07".
        case Type::Float: return formatNumber("%.7g", std::get<float>(data_));
        case Type::Double: return formatNumber("%.16g", std::get<double>(data_));
        case Type::Boolean: return std::get<bool>(data_) ? "true" : "false";
        case Type::String: return std::get<std::string>(data_);
        default: return std::string();
    }
}

const ValueVector& Value::asValueVector() const {
    if (getType() != Type::Vector) return kEmptyVector;
    return *std::get<std::unique_ptr<ValueVector>>(data_);
}

const ValueMap& Value::asValueMap() const {
    if (getType() != Type::Map) return kEmptyMap;
    return *std::get<std::unique_ptr<ValueMap>>(data_);
}

const ValueMapIntKey& Value::asIntKeyMap() const {
    if (getType() != Type::IntKeyMap) return kEmptyIntKeyMap;
    return *std::get<std::unique_ptr<ValueMapIntKey>>(data_);
}

// On a non-const Value this overload is picked even for a plain read, and it discards content of
// another kind. Read through a const reference to leave the value alone.
ValueVector& Value::asValueVector() {
    if (getType() != Type::Vector) data_ = std::make_unique<ValueVector>();
    return *std::get<std::unique_ptr<ValueVector>>(data_);
}

// Creating the map on demand lets chained calls build nested maps from an empty value.
ValueMap& Value::asValueMap() {
    if (getType() != Type::Map) data_ = std::make_unique<ValueMap>();
    return *std::get<std::unique_ptr<ValueMap>>(data_);
}

ValueMapIntKey& Value::asIntKeyMap() {
    if (getType() != Type::IntKeyMap) data_ = std::make_unique<ValueMapIntKey>();
    return *std::get<std::unique_ptr<ValueMapIntKey>>(data_);
}

bool Value::operator==(const Value& other) const {
    if (getType() != other.getType()) return false;
    switch (getType()) {
        case Type::None: return true;
        // Comparing the variants directly would compare the pointers' addresses, so the containers
        // themselves are compared, element by element through this operator.
        case Type::Vector: return asValueVector() == other.asValueVector();
        case Type::Map: return asValueMap() == other.asValueMap();
        case Type::IntKeyMap: return asIntKeyMap() == other.asIntKeyMap();
        default: return data_ == other.data_;
    }
}

// Text is quoted even at the top level, unlike in asString: the String a gives "a" with its
// quotes.
std::string Value::getDescription() const {
    std::string out;
    appendDescription(*this, out);
    return out;
}

}  // namespace engine
