// One trampoline per signature shape and slot, made by templates over the JNI types.
#include "engine/host/jni_natives.h"

#include <jni.h>

#include <array>
#include <map>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/host/host_call_service.h"
#include "engine/host/jni_host.h"

namespace engine {

namespace {

struct Slot {
    std::string classPath;
    std::string methodName;
};

std::array<Slot, kJniNativeSlots>& slots() {
    static std::array<Slot, kJniNativeSlots> table;
    return table;
}

HostValue fromJava(JNIEnv*, jboolean v) { return v == JNI_TRUE; }
HostValue fromJava(JNIEnv*, jint v) { return int32_t{v}; }
HostValue fromJava(JNIEnv*, jlong v) { return int64_t{v}; }
HostValue fromJava(JNIEnv*, jfloat v) { return v; }
HostValue fromJava(JNIEnv*, jdouble v) { return v; }
HostValue fromJava(JNIEnv* env, jstring v) { return toUtf8(env, v); }

// The answer as the JNI type R, read as the value kind V; zero when the native gave none or one of
// another kind.
template <typename R, typename V>
R answerAs(const std::optional<HostValue>& answer) {
    const V* v = answer ? std::get_if<V>(&*answer) : nullptr;
    return v ? static_cast<R>(*v) : R{};
}

template <typename R>
R toJava(const std::optional<HostValue>& answer) {
    if constexpr (std::is_same_v<R, jboolean>) {
        return answerAs<bool, bool>(answer) ? JNI_TRUE : JNI_FALSE;
    } else if constexpr (std::is_same_v<R, jint>) {
        return answerAs<jint, int32_t>(answer);
    } else if constexpr (std::is_same_v<R, jlong>) {
        return answerAs<jlong, int64_t>(answer);
    } else if constexpr (std::is_same_v<R, jfloat>) {
        return answerAs<jfloat, float>(answer);
    } else {
        static_assert(std::is_same_v<R, jdouble>);
        return answerAs<jdouble, double>(answer);
    }
}

template <size_t N, typename R, typename... A>
R JNICALL trampoline([[maybe_unused]] JNIEnv* env, jclass, A... arguments) {
    const Slot& slot = slots()[N];
    const std::array<HostValue, sizeof...(A)> values{fromJava(env, arguments)...};
    const std::optional<HostValue> answer =
        HostCallService::getInstance().callNativeMethod(slot.classPath, slot.methodName, std::span(values));
    if constexpr (!std::is_void_v<R>) return toJava<R>(answer);
}

template <typename R, typename... A, size_t... N>
std::array<void*, kJniNativeSlots> shapeFunctions(std::index_sequence<N...>) {
    return {reinterpret_cast<void*>(&trampoline<N, R, A...>)...};
}

template <typename R, typename... A>
std::array<void*, kJniNativeSlots> shape() {
    return shapeFunctions<R, A...>(std::make_index_sequence<kJniNativeSlots>());
}

// Every result kind for one parameter list, keyed by the full signature.
template <typename... A>
void addShapes(std::map<std::string, std::array<void*, kJniNativeSlots>>& table, const std::string& parameters) {
    table["(" + parameters + ")V"] = shape<void, A...>();
    table["(" + parameters + ")Z"] = shape<jboolean, A...>();
    table["(" + parameters + ")I"] = shape<jint, A...>();
    table["(" + parameters + ")J"] = shape<jlong, A...>();
    table["(" + parameters + ")F"] = shape<jfloat, A...>();
    table["(" + parameters + ")D"] = shape<jdouble, A...>();
}

const std::map<std::string, std::array<void*, kJniNativeSlots>>& shapes() {
    static const auto table = [] {
        std::map<std::string, std::array<void*, kJniNativeSlots>> t;
        addShapes<>(t, "");
        addShapes<jboolean>(t, "Z");
        addShapes<jint>(t, "I");
        addShapes<jlong>(t, "J");
        addShapes<jfloat>(t, "F");
        addShapes<jdouble>(t, "D");
        addShapes<jstring>(t, "Ljava/lang/String;");
        return t;
    }();
    return table;
}

}  // namespace

void* jniNativeTrampoline(const std::string& signature, size_t slot) {
    if (slot >= kJniNativeSlots) return nullptr;
    const auto it = shapes().find(signature);
    return it == shapes().end() ? nullptr : it->second[slot];
}

void setJniNativeSlot(size_t slot, const std::string& classPath, const std::string& methodName) {
    if (slot < kJniNativeSlots) slots()[slot] = {classPath, methodName};
}

}  // namespace engine
