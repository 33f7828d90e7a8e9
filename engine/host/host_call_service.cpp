// Host-call service: lookup, argument and result checks, and the native method table.
#include "engine/host/host_call_service.h"

#include <algorithm>

#include "engine/base/log.h"

namespace engine {

namespace {

// Texts are made valid UTF-8 before they cross; everything else passes as it is.
std::vector<HostValue> prepareArguments(std::span<const HostValue> arguments) {
    // Works on a copy because the caller's values are const. Only the bytes of texts may change,
    // so the count and kinds of the arguments stay as the signature check accepted them.
    std::vector<HostValue> prepared(arguments.begin(), arguments.end());
    for (HostValue& value : prepared) {
        if (auto* text = std::get_if<std::string>(&value)) {
            if (!isValidUtf8(*text)) {
                ENGINE_LOG_WARN("host: malformed UTF-8 in a text argument; replaced the bad bytes");
                *text = sanitizeUtf8(*text);
            }
        }
    }
    return prepared;
}

// The result kind a value of this signature result must have; Byte/Char/Short come back as Int.
bool resultFits(const HostValue& value, HostType type) { return hostValueFits(value, type); }

}  // namespace

HostCallService& HostCallService::getInstance() {
    static HostCallService instance;
    return instance;
}

// A null host is allowed: lookups then answer "no host" and calls come back empty.
void HostCallService::setHost(std::shared_ptr<Host> host) { _host = std::move(host); }

// The host is asked only with a signature that parsed and is callable. Each path that ends without
// a method leaves a text in error, which callers can log as it stands.
HostMethodLookup HostCallService::findStaticMethod(const std::string& classPath, const std::string& methodName,
                                                   const std::string& signature) {
    HostMethodLookup lookup;
    std::string why;
    const auto parsed = HostSignature::parse(signature, &why);
    if (!parsed) {
        lookup.error = "bad signature: " + why;
    } else if (!parsed->isCallable()) {
        lookup.error = "signature \"" + signature + "\" uses kinds that cannot be passed";
    } else if (!_host) {
        lookup.error = "no host";
    } else {
        lookup = _host->findStaticMethod(classPath, methodName, *parsed);
        // A host may report a miss without a reason, so one is filled in here.
        if (!lookup && lookup.error.empty()) {
            lookup.error = "no static method " + classPath + "." + methodName + signature;
        }
    }
    return lookup;
}

// The common path of the typed and untyped calls: find the method, compare result kinds, check the
// arguments, invoke, then check the answer. An empty return before invoke means the method did not
// run; after it, the method may have run and had its effects although no value comes back.
std::optional<HostValue> HostCallService::callChecked(const std::string& classPath, const std::string& methodName,
                                                      const std::string& signature,
                                                      std::span<const HostValue> arguments,
                                                      std::optional<HostType> expectedResult) {
    HostMethodLookup lookup = findStaticMethod(classPath, methodName, signature);
    if (!lookup) {
        // A missing method is an ordinary outcome that callers fall back from, so it is logged at
        // debug level, while the mismatches below are errors.
        ENGINE_LOG_DEBUG("host: %s.%s%s not called: %s", classPath.c_str(), methodName.c_str(), signature.c_str(),
                         lookup.error.c_str());
        return std::nullopt;
    }
    // Dereferenced without a test because the lookup succeeds only after this same text has
    // parsed.
    const HostSignature parsed = *HostSignature::parse(signature);
    if (expectedResult) {
        HostType result = parsed.getResult();
        // Small integer kinds travel as Int. A method declared to return Short therefore passes
        // when called for Int, while one declared to return Long is refused before it runs. The
        // log below still names the declared kind.
        if (result == HostType::Byte || result == HostType::Char || result == HostType::Short) result = HostType::Int;
        if (result != *expectedResult) {
            ENGINE_LOG_ERROR("host: %s.%s%s returns %s, called for %s", classPath.c_str(), methodName.c_str(),
                             signature.c_str(), hostTypeName(parsed.getResult()), hostTypeName(*expectedResult));
            return std::nullopt;
        }
    }
    std::string why;
    if (!parsed.accepts(arguments, &why)) {
        ENGINE_LOG_ERROR("host: %s.%s not called: %s", classPath.c_str(), methodName.c_str(), why.c_str());
        return std::nullopt;
    }
    const std::vector<HostValue> prepared = prepareArguments(arguments);
    // The method receives a view of prepared, which must live until invoke returns. The lookup
    // shares ownership of the method, so it survives even if its own code removes it from the
    // host.
    HostValue result = lookup.method->invoke(prepared);
    // Compares with the declared result, not the expected one, so untyped calls are checked as
    // well.
    if (!resultFits(result, parsed.getResult())) {
        if (std::holds_alternative<std::monostate>(result)) {
            // The host could not make the call and has said why; the caller falls back.
            ENGINE_LOG_DEBUG("host: %s.%s%s gave no answer", classPath.c_str(), methodName.c_str(), signature.c_str());
        } else {
            ENGINE_LOG_ERROR("host: %s.%s%s answered with a value of another kind", classPath.c_str(),
                             methodName.c_str(), signature.c_str());
        }
        return std::nullopt;
    }
    return result;
}

bool HostCallService::callStaticVoidMethod(const std::string& classPath, const std::string& methodName,
                                           const std::string& signature, std::initializer_list<HostValue> arguments) {
    // The span only views the initializer list, whose array lives until the caller's full
    // expression ends; the call completes before that. A void call that succeeds yields a filled
    // optional holding no useful value, so only its presence is reported.
    return callChecked(classPath, methodName, signature, std::span(arguments.begin(), arguments.size()),
                       HostType::Void)
        .has_value();
}

// T and result are passed separately and must name the same kind, such as int32_t with
// HostType::Int.
template <typename T>
std::optional<T> HostCallService::callAs(const std::string& classPath, const std::string& methodName,
                                         const std::string& signature, std::initializer_list<HostValue> arguments,
                                         HostType result) {
    auto r = callChecked(classPath, methodName, signature, std::span(arguments.begin(), arguments.size()), result);
    if (!r) return std::nullopt;
    // std::get throws if the value holds another alternative. callChecked has by now matched the
    // declared result with the wanted kind and the answer with the declared result.
    return std::get<T>(*r);
}

std::optional<bool> HostCallService::callStaticBooleanMethod(const std::string& classPath,
                                                             const std::string& methodName,
                                                             const std::string& signature,
                                                             std::initializer_list<HostValue> arguments) {
    return callAs<bool>(classPath, methodName, signature, arguments, HostType::Boolean);
}

std::optional<int32_t> HostCallService::callStaticIntMethod(const std::string& classPath,
                                                            const std::string& methodName,
                                                            const std::string& signature,
                                                            std::initializer_list<HostValue> arguments) {
    return callAs<int32_t>(classPath, methodName, signature, arguments, HostType::Int);
}

std::optional<int64_t> HostCallService::callStaticLongMethod(const std::string& classPath,
                                                             const std::string& methodName,
                                                             const std::string& signature,
                                                             std::initializer_list<HostValue> arguments) {
    return callAs<int64_t>(classPath, methodName, signature, arguments, HostType::Long);
}

std::optional<HostValue> HostCallService::callStaticMethod(const std::string& classPath,
                                                           const std::string& methodName,
                                                           const std::string& signature,
                                                           std::span<const HostValue> arguments) {
    // With no expected kind the comparison of results is skipped, and the caller reads whichever
    // kind the signature declares.
    return callChecked(classPath, methodName, signature, arguments, std::nullopt);
}

// Natives are keyed by class path and method name alone, so overloads cannot coexist: registering
// run with (I)V after run with ()V replaces the first. A signature that does not parse leaves an
// earlier entry untouched.
bool HostCallService::registerNativeMethod(const std::string& classPath, const std::string& methodName,
                                           const std::string& signature, NativeMethod function) {
    std::string why;
    if (!HostSignature::parse(signature, &why)) {
        ENGINE_LOG_ERROR("host: native %s.%s not registered: %s", classPath.c_str(), methodName.c_str(), why.c_str());
        return false;
    }
    auto same = [&](const NativeMethodEntry& e) { return e.classPath == classPath && e.methodName == methodName; };
    auto it = std::find_if(_natives.begin(), _natives.end(), same);
    if (it != _natives.end()) {
        // Signature and function change together, since calls check their arguments against the
        // stored signature before running the function.
        it->signature = signature;
        it->function = std::move(function);
    } else {
        _natives.push_back({classPath, methodName, signature, std::move(function)});
    }
    return true;
}

// Drops the entries of this exact class path; with none registered, nothing happens.
void HostCallService::unregisterNativeMethods(const std::string& classPath) {
    std::erase_if(_natives, [&](const NativeMethodEntry& e) { return e.classPath == classPath; });
}

// The opposite direction: the host side calls into C++. The caller gives no signature, so the one
// stored at registration decides which arguments are accepted. An unknown method or unfit
// arguments give an empty result without running anything.
std::optional<HostValue> HostCallService::callNativeMethod(const std::string& classPath,
                                                           const std::string& methodName,
                                                           std::span<const HostValue> arguments) {
    auto it = std::find_if(_natives.begin(), _natives.end(), [&](const NativeMethodEntry& e) {
        return e.classPath == classPath && e.methodName == methodName;
    });
    if (it == _natives.end()) {
        ENGINE_LOG_WARN("host: no native method %s.%s", classPath.c_str(), methodName.c_str());
        return std::nullopt;
    }
    // Needs no test, because registration stores only signatures that parse.
    const HostSignature parsed = *HostSignature::parse(it->signature);
    std::string why;
    if (!parsed.accepts(arguments, &why)) {
        ENGINE_LOG_ERROR("host: native %s.%s not called: %s", classPath.c_str(), methodName.c_str(), why.c_str());
        return std::nullopt;
    }
    // Copy the function: a native may register or unregister natives while it runs.
    NativeMethod function = it->function;
    // The native receives a view of this vector, so it must not keep the span beyond the call.
    const std::vector<HostValue> prepared = prepareArguments(arguments);
    return function(prepared);
}

std::optional<HostValue> HostCallService::callNativeMethod(const std::string& classPath,
                                                           const std::string& methodName,
                                                           std::initializer_list<HostValue> arguments) {
    // Building the span explicitly selects the overload above, which does the work.
    return callNativeMethod(classPath, methodName, std::span(arguments.begin(), arguments.size()));
}

}  // namespace engine
