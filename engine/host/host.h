// The host side of the app as the engine sees it: something that can find a static method by class
// path, method name and signature, and call it. The desktop host answers with C++ handlers; a host
// over a Java virtual machine would answer with the VM's static methods (the class path then names a
// class below the app's package, and every local reference of a call is released before it returns).
#pragma once

#include <memory>
#include <span>
#include <string>

#include "engine/host/host_signature.h"
#include "engine/host/host_value.h"

namespace engine {

// One static method found on the host. Arguments reach invoke already checked against the signature.
// A call the host could not complete (the method threw, say) answers std::monostate, after the host
// has logged why; the caller then falls back as if the method were missing.
class HostMethod {
public:
    virtual ~HostMethod() = default;
    virtual HostValue invoke(std::span<const HostValue> arguments) = 0;
};

// The answer of a lookup: a method, or why there is none.
struct HostMethodLookup {
    std::shared_ptr<HostMethod> method;
    std::string error;

    explicit operator bool() const { return method != nullptr; }
};

class Host {
public:
    virtual ~Host() = default;

    // A short name for logs ("desktop", "jni").
    virtual const char* getName() const = 0;

    // The static method `methodName` of the class at `classPath` whose signature is exactly
    // `signature`. A missing class, name or signature is not an error of the host: the lookup says so
    // and the caller falls back.
    virtual HostMethodLookup findStaticMethod(const std::string& classPath, const std::string& methodName,
                                              const HostSignature& signature) = 0;
};

}  // namespace engine
