// Typed read access to the arguments of a host call, for handlers written in C++.
#pragma once

#include <cassert>
#include <cstdint>
#include <span>
#include <string>

#include "engine/host/host_value.h"

namespace engine {

// The arguments were checked against the method's signature before the handler runs, so each getter
// is used with the index and kind the signature names. A wrong index or kind is a handler bug: it
// asserts in debug builds and yields a zero value in release builds.
class HostArguments {
public:
    explicit HostArguments(std::span<const HostValue> values) : _values(values) {}

    size_t size() const { return _values.size(); }
    const HostValue& at(size_t index) const;

    bool getBool(size_t index) const { return get<bool>(index); }
    int32_t getInt(size_t index) const { return get<int32_t>(index); }
    int64_t getLong(size_t index) const { return get<int64_t>(index); }
    float getFloat(size_t index) const { return get<float>(index); }
    double getDouble(size_t index) const { return get<double>(index); }
    const std::string& getString(size_t index) const;

private:
    template <typename T>
    T get(size_t index) const {
        if (index < _values.size()) {
            if (const T* v = std::get_if<T>(&_values[index])) return *v;
        }
        assert(!"host argument of another kind");
        return T{};
    }

    std::span<const HostValue> _values;
};

}  // namespace engine
