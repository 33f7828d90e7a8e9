// Value: the engine's variant (number, flag, text or container) that carries map objects, save
// snapshots and JSON. Reading a value as another kind converts it the lenient way (text "42abc"
// reads as the integer 42, an unknown kind reads as zero / empty) so readers never fail.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace engine {

class Value;

using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;
using ValueMapIntKey = std::unordered_map<int, Value>;

class Value {
public:
    // The order matches the storage below; do not reorder.
    enum class Type {
        None = 0,
        Byte,
        Integer,   // 32-bit signed
        Unsigned,  // 32-bit unsigned
        Float,
        Double,
        Boolean,
        String,
        Vector,
        Map,
        IntKeyMap,
    };

    // A shared empty value, handy as the "not found" result of lookups.
    static const Value Null;

    Value();
    Value(unsigned char v);
    Value(int v);
    Value(unsigned int v);
    Value(float v);
    Value(double v);
    Value(bool v);
    Value(const char* v);  // nullptr gives an empty text
    Value(std::string v);
    Value(std::string_view v);
    Value(const ValueVector& v);
    Value(ValueVector&& v);
    Value(const ValueMap& v);
    Value(ValueMap&& v);
    Value(const ValueMapIntKey& v);
    Value(ValueMapIntKey&& v);

    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Type getType() const { return static_cast<Type>(data_.index()); }
    bool isNull() const { return getType() == Type::None; }
    // Back to the empty value.
    void clear();

    // Conversions. Numbers convert to each other by C casts, except that a float or double (or a
    // text) outside the integer range saturates instead of being undefined; text is read by its
    // leading number like atoi/atof ("12px" -> 12, "abc" -> 0); booleans are 1/0; empty values
    // and containers read as 0.
    unsigned char asByte() const;
    int asInt() const;
    unsigned int asUnsignedInt() const;
    float asFloat() const;
    double asDouble() const;
    // Text: false only for "", "0" and "false"; numbers: non-zero; containers and empty: false.
    bool asBool() const;
    // Numbers as decimal text (float with 7, double with 16 significant digits, as %g does),
    // booleans as "true"/"false", empty values and containers as "".
    std::string asString() const;

    // The container, or a shared empty one when this value is another kind.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    const ValueMapIntKey& asIntKeyMap() const;
    // The container for changing in place; a value of another kind is first replaced by an
    // empty container of the asked kind (like std::map::operator[] making the entry).
    ValueVector& asValueVector();
    ValueMap& asValueMap();
    ValueMapIntKey& asIntKeyMap();

    // Same kind and same content (containers compared deeply). Integer 1 and double 1.0 differ.
    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    // A readable dump for logs and test failures.
    std::string getDescription() const;

private:
    using Storage = std::variant<std::monostate, unsigned char, std::int32_t, std::uint32_t, float, double, bool,
                                 std::string, std::unique_ptr<ValueVector>, std::unique_ptr<ValueMap>,
                                 std::unique_ptr<ValueMapIntKey>>;
    Storage data_;
};

// Reading text the way C's atoi/atof do (leading blanks, sign, leading digits; else 0), without
// their undefined behaviour on overflow and without depending on the C locale.
int leadingIntFromText(std::string_view text);
double leadingDoubleFromText(std::string_view text);

}  // namespace engine
