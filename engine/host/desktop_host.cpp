// Desktop host: a table of C++ handlers standing in for the host's static methods.
#include "engine/host/desktop_host.h"

#include "engine/base/log.h"

namespace engine {

namespace {

// Answers host calls with C++ handlers kept in a map under class path, method name and signature
// text. Registering checks the signature and wraps the handler in a method object. A lookup shares
// ownership of that object, so a method already found can still be invoked after its entry is
// replaced or removed. A failed lookup carries a reason instead.
class HandlerMethod : public HostMethod {
public:
    explicit HandlerMethod(DesktopHost::Handler handler) : _handler(std::move(handler)) {}
    HostValue invoke(std::span<const HostValue> arguments) override { return _handler(HostArguments(arguments)); }

private:
    DesktopHost::Handler _handler;
};

}  // namespace

bool DesktopHost::registerStaticMethod(const std::string& classPath, const std::string& methodName,
                                       const std::string& signature, Handler handler) {
    std::string why;
    const auto parsed = HostSignature::parse(signature, &why);
    if (!parsed || !parsed->isCallable() || !handler) {
        // A reason given by the parser is kept. Otherwise a null handler is reported ahead of a
        // signature that cannot be called.
        if (why.empty()) why = handler ? "kinds that cannot be passed" : "no handler";
        ENGINE_LOG_ERROR("desktop host: %s.%s not registered: %s", classPath.c_str(), methodName.c_str(),
                         why.c_str());
        return false;
    }
    _methods[Key{classPath, methodName, signature}] = std::make_shared<HandlerMethod>(std::move(handler));
    return true;
}

bool DesktopHost::unregisterStaticMethod(const std::string& classPath, const std::string& methodName,
                                         const std::string& signature) {
    return _methods.erase(Key{classPath, methodName, signature}) > 0;
}

bool DesktopHost::hasStaticMethod(const std::string& classPath, const std::string& methodName,
                                  const std::string& signature) const {
    return _methods.count(Key{classPath, methodName, signature}) > 0;
}

HostMethodLookup DesktopHost::findStaticMethod(const std::string& classPath, const std::string& methodName,
                                               const HostSignature& signature) {
    HostMethodLookup lookup;
    // Keys compare as text, so getText() has to yield the same spelling that was registered.
    auto it = _methods.find(Key{classPath, methodName, signature.getText()});
    if (it != _methods.end()) {
        lookup.method = it->second;
        return lookup;
    }
    // Say which part did not match, as a VM's class and method lookups would.
    bool classKnown = false, nameKnown = false;
    // This pass over the table runs only after a miss. If the sole entry is a/B, run, ()V, then
    // asking for run with (I)V finds both class and name known, so the error names the signature.
    for (const auto& [key, method] : _methods) {
        if (std::get<0>(key) != classPath) continue;
        classKnown = true;
        if (std::get<1>(key) == methodName) nameKnown = true;
    }
    if (!classKnown) {
        lookup.error = "no class " + classPath;
    } else if (!nameKnown) {
        lookup.error = "no static method " + methodName + " in " + classPath;
    } else {
        lookup.error = "no static method " + methodName + signature.getText() + " in " + classPath;
    }
    return lookup;
}

}  // namespace engine
