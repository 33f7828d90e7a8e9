// The outcome of reading a content file: either the value, or one line saying which file is wrong
// and how. Readers never throw past their API; callers test ok() before taking the value.
#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace engine {

template <typename T>
class [[nodiscard]] ReadResult {
public:
    static ReadResult success(T value) { return ReadResult(std::move(value), {}); }
    static ReadResult failure(std::string message) { return ReadResult(std::nullopt, std::move(message)); }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    // Only valid when ok(); asserted in debug builds.
    const T& value() const& { assert(ok()); return *value_; }
    T& value() & { assert(ok()); return *value_; }
    T&& value() && { assert(ok()); return std::move(*value_); }

    // "<file>: <problem>" when reading failed, empty otherwise.
    const std::string& error() const { return error_; }

private:
    ReadResult(std::optional<T> value, std::string error) : value_(std::move(value)), error_(std::move(error)) {}
    std::optional<T> value_;
    std::string error_;
};

}  // namespace engine
