// The host side on a desktop: static methods are C++ handlers registered by class path, method name
// and signature. A lookup matches all three exactly, as a virtual machine's would.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/host/host.h"
#include "engine/host/host_arguments.h"

namespace engine {

class DesktopHost : public Host {
public:
    // A handler returns the value of the signature's result kind (std::monostate for void).
    using Handler = std::function<HostValue(const HostArguments&)>;

    const char* getName() const override { return "desktop"; }

    // Registers or replaces a handler. False, and nothing registered, when the signature does not
    // parse or uses kinds that cannot be passed.
    bool registerStaticMethod(const std::string& classPath, const std::string& methodName,
                              const std::string& signature, Handler handler);
    bool unregisterStaticMethod(const std::string& classPath, const std::string& methodName,
                                const std::string& signature);
    bool hasStaticMethod(const std::string& classPath, const std::string& methodName,
                         const std::string& signature) const;
    size_t getStaticMethodCount() const { return _methods.size(); }

    HostMethodLookup findStaticMethod(const std::string& classPath, const std::string& methodName,
                                      const HostSignature& signature) override;

private:
    using Key = std::tuple<std::string, std::string, std::string>;
    std::map<Key, std::shared_ptr<HostMethod>> _methods;
};

}  // namespace engine
