// Typed read access to host-call arguments.
#include "engine/host/host_arguments.h"

namespace engine {

// Hands out references into the caller's argument span; on a wrong index or kind, with asserts
// compiled out, the reference is to a function-local static, so it stays valid after return.
const HostValue& HostArguments::at(size_t index) const {
    static const HostValue kNone;
    if (index < _values.size()) return _values[index];
    assert(!"host argument index out of range");
    return kNone;
}

const std::string& HostArguments::getString(size_t index) const {
    static const std::string kEmpty;
    if (index < _values.size()) {
        if (const std::string* v = std::get_if<std::string>(&_values[index])) return *v;
    }
    assert(!"host argument is not a string");
    return kEmpty;
}

}  // namespace engine
