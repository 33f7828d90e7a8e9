// The engine's way of calling the host side: look up a static method by class path, name and
// signature and call it with a void, bool, int or long result. Also keeps the native methods the
// host may call back into, by class path and name.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/host/host.h"

namespace engine {

class HostCallService {
public:
    // The one service of the process. Starts with no host, so every lookup fails until setHost.
    static HostCallService& getInstance();

    // Chooses the host; nullptr leaves the app with none (every call then falls back).
    void setHost(std::shared_ptr<Host> host);
    Host* getHost() const { return _host.get(); }

    // Finds a static method. Fails, with the reason in `error`, when there is no host, the signature
    // does not parse or uses kinds we cannot pass, or the host has no such method.
    [[nodiscard]] HostMethodLookup findStaticMethod(const std::string& classPath, const std::string& methodName,
                                                    const std::string& signature);

    // Look up and call in one step. Each returns nothing (false for void) when the method is not
    // found, the signature's result is not of the call's kind, or the arguments do not match; then
    // nothing is called. Texts are passed as valid UTF-8 (see sanitizeUtf8).
    bool callStaticVoidMethod(const std::string& classPath, const std::string& methodName,
                              const std::string& signature, std::initializer_list<HostValue> arguments = {});
    [[nodiscard]] std::optional<bool> callStaticBooleanMethod(const std::string& classPath,
                                                              const std::string& methodName,
                                                              const std::string& signature,
                                                              std::initializer_list<HostValue> arguments = {});
    [[nodiscard]] std::optional<int32_t> callStaticIntMethod(const std::string& classPath,
                                                             const std::string& methodName,
                                                             const std::string& signature,
                                                             std::initializer_list<HostValue> arguments = {});
    [[nodiscard]] std::optional<int64_t> callStaticLongMethod(const std::string& classPath,
                                                              const std::string& methodName,
                                                              const std::string& signature,
                                                              std::initializer_list<HostValue> arguments = {});

    // The general form: any result kind the signature names (float, double, string too).
    std::optional<HostValue> callStaticMethod(const std::string& classPath, const std::string& methodName,
                                              const std::string& signature, std::span<const HostValue> arguments);

    // Native methods: functions of ours that the host calls, declared on a host class.
    using NativeMethod = std::function<HostValue(std::span<const HostValue>)>;
    struct NativeMethodEntry {
        std::string classPath;
        std::string methodName;
        std::string signature;
        NativeMethod function;
    };

    // Registers (or replaces) a native method. False when the signature does not parse.
    bool registerNativeMethod(const std::string& classPath, const std::string& methodName,
                              const std::string& signature, NativeMethod function);
    void unregisterNativeMethods(const std::string& classPath);

    // What a host does when its side calls one of our native methods. Nothing when no such method is
    // registered or the arguments do not match its signature.
    std::optional<HostValue> callNativeMethod(const std::string& classPath, const std::string& methodName,
                                              std::span<const HostValue> arguments);
    std::optional<HostValue> callNativeMethod(const std::string& classPath, const std::string& methodName,
                                              std::initializer_list<HostValue> arguments = {});

    // For a host that binds the natives to its own side at start-up.
    const std::vector<NativeMethodEntry>& getNativeMethods() const { return _natives; }

private:
    HostCallService() = default;

    std::optional<HostValue> callChecked(const std::string& classPath, const std::string& methodName,
                                         const std::string& signature, std::span<const HostValue> arguments,
                                         std::optional<HostType> expectedResult);
    // callChecked for a method of one result type, the result unwrapped.
    template <typename T>
    std::optional<T> callAs(const std::string& classPath, const std::string& methodName, const std::string& signature,
                            std::initializer_list<HostValue> arguments, HostType result);

    std::shared_ptr<Host> _host;
    std::vector<NativeMethodEntry> _natives;
};

}  // namespace engine
