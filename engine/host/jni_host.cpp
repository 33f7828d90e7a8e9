// JNI host: lookups with FindClass / GetStaticMethodID, calls with CallStatic<Kind>MethodA.
#include "engine/host/jni_host.h"

#include <map>
#include <memory>
#include <vector>

#include "engine/base/log.h"
#include "engine/host/host_call_service.h"
#include "engine/host/jni_natives.h"
#include "engine/host/modified_utf8.h"

namespace engine {

namespace {

// Detaches the thread it belongs to when that thread ends.
struct ThreadDetacher {
    JavaVM* vm = nullptr;
    ~ThreadDetacher() {
        if (vm) vm->DetachCurrentThread();
    }
};

// A local reference deleted when it goes out of scope.
template <typename T>
class LocalRef {
public:
    LocalRef(JNIEnv* env, T ref) : _env(env), _ref(ref) {}
    ~LocalRef() {
        if (_ref) _env->DeleteLocalRef(_ref);
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    T get() const { return _ref; }
    explicit operator bool() const { return _ref != nullptr; }

private:
    JNIEnv* _env;
    T _ref;
};

// One static method found on a class. Holds a global reference to the class (released with the
// method) so that the call may come on another thread than the lookup.
class JniMethod : public HostMethod {
public:
    JniMethod(JavaVM* vm, std::string threadName, jclass globalClass, jmethodID id, HostSignature signature,
              std::string label)
        : _vm(vm),
          _threadName(std::move(threadName)),
          _class(globalClass),
          _id(id),
          _signature(std::move(signature)),
          _label(std::move(label)) {}

    ~JniMethod() override {
        if (JNIEnv* env = getThreadEnv(_vm, _threadName.c_str())) env->DeleteGlobalRef(_class);
    }

    HostValue invoke(std::span<const HostValue> arguments) override {
        JNIEnv* env = getThreadEnv(_vm, _threadName.c_str());
        if (!env) {
            ENGINE_LOG_ERROR("host: %s not called: this thread cannot be attached to the Java VM", _label.c_str());
            return {};
        }
        const std::vector<HostType>& kinds = _signature.getParameters();
        std::vector<jvalue> values(arguments.size());
        std::vector<jstring> strings;
        bool ready = true;
        for (size_t i = 0; i < arguments.size() && ready; ++i) {
            ready = toJValue(env, arguments[i], kinds[i], values[i], strings);
        }
        HostValue result;
        if (ready) {
            result = call(env, values.data());
            const std::string thrown = takePendingException(env);
            if (!thrown.empty()) {
                ENGINE_LOG_WARN("host: %s threw %s", _label.c_str(), thrown.c_str());
                result = HostValue{};
            }
        }
        for (jstring s : strings) env->DeleteLocalRef(s);
        return result;
    }

private:
    static bool toJValue(JNIEnv* env, const HostValue& value, HostType kind, jvalue& out,
                         std::vector<jstring>& strings) {
        switch (kind) {
            case HostType::Boolean: out.z = std::get<bool>(value) ? JNI_TRUE : JNI_FALSE; return true;
            case HostType::Byte: out.b = static_cast<jbyte>(std::get<int32_t>(value)); return true;
            case HostType::Char: out.c = static_cast<jchar>(std::get<int32_t>(value)); return true;
            case HostType::Short: out.s = static_cast<jshort>(std::get<int32_t>(value)); return true;
            case HostType::Int: out.i = std::get<int32_t>(value); return true;
            case HostType::Long: out.j = std::get<int64_t>(value); return true;
            case HostType::Float: out.f = std::get<float>(value); return true;
            case HostType::Double: out.d = std::get<double>(value); return true;
            case HostType::String: {
                jstring text = newJavaString(env, std::get<std::string>(value));
                if (!text) return false;
                strings.push_back(text);
                out.l = text;
                return true;
            }
            default: return false;  // the service never passes other kinds
        }
    }

    HostValue call(JNIEnv* env, const jvalue* values) {
        switch (_signature.getResult()) {
            case HostType::Void: env->CallStaticVoidMethodA(_class, _id, values); return {};
            case HostType::Boolean: return env->CallStaticBooleanMethodA(_class, _id, values) == JNI_TRUE;
            case HostType::Byte: return int32_t{env->CallStaticByteMethodA(_class, _id, values)};
            case HostType::Char: return int32_t{env->CallStaticCharMethodA(_class, _id, values)};
            case HostType::Short: return int32_t{env->CallStaticShortMethodA(_class, _id, values)};
            case HostType::Int: return int32_t{env->CallStaticIntMethodA(_class, _id, values)};
            case HostType::Long: return int64_t{env->CallStaticLongMethodA(_class, _id, values)};
            case HostType::Float: return env->CallStaticFloatMethodA(_class, _id, values);
            case HostType::Double: return env->CallStaticDoubleMethodA(_class, _id, values);
            case HostType::String: {
                LocalRef<jobject> text(env, env->CallStaticObjectMethodA(_class, _id, values));
                if (env->ExceptionCheck()) return {};
                return toUtf8(env, static_cast<jstring>(text.get()));
            }
            default: return {};
        }
    }

    JavaVM* _vm;
    std::string _threadName;
    jclass _class;
    jmethodID _id;
    HostSignature _signature;
    std::string _label;
};

}  // namespace

JNIEnv* getThreadEnv(JavaVM* vm, const char* threadName) {
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    const jint state = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (state == JNI_OK) return env;
    if (state != JNI_EDETACHED) {
        ENGINE_LOG_ERROR("host: the Java VM gives no environment (%d)", static_cast<int>(state));
        return nullptr;
    }
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>(threadName), nullptr};
    if (vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        ENGINE_LOG_ERROR("host: cannot attach a thread to the Java VM");
        return nullptr;
    }
    thread_local ThreadDetacher detacher;
    detacher.vm = vm;
    ENGINE_LOG_DEBUG("host: attached thread \"%s\" to the Java VM", threadName);
    return env;
}

std::string takePendingException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return {};
    LocalRef<jthrowable> thrown(env, env->ExceptionOccurred());
    env->ExceptionClear();
    std::string description = "an exception";
    LocalRef<jclass> throwable(env, env->FindClass("java/lang/Throwable"));
    if (throwable) {
        const jmethodID toString = env->GetMethodID(throwable.get(), "toString", "()Ljava/lang/String;");
        if (toString) {
            LocalRef<jstring> text(env, static_cast<jstring>(env->CallObjectMethod(thrown.get(), toString)));
            if (!env->ExceptionCheck() && text) description = toUtf8(env, text.get());
        }
    }
    env->ExceptionClear();  // anything the description itself raised
    return description;
}

std::string toUtf8(JNIEnv* env, jstring text) {
    if (!text) return {};
    const jsize length = env->GetStringUTFLength(text);
    const char* bytes = env->GetStringUTFChars(text, nullptr);
    if (!bytes) {
        env->ExceptionClear();
        return {};
    }
    std::string converted = fromModifiedUtf8(std::string_view(bytes, static_cast<size_t>(length)));
    env->ReleaseStringUTFChars(text, bytes);
    return converted;
}

jstring newJavaString(JNIEnv* env, const std::string& utf8) {
    const std::string modified = toModifiedUtf8(utf8);
    jstring text = env->NewStringUTF(modified.c_str());
    const std::string thrown = takePendingException(env);
    if (!text || !thrown.empty()) {
        ENGINE_LOG_ERROR("host: the Java VM made no string: %s", thrown.empty() ? "no reason given" : thrown.c_str());
        if (text) env->DeleteLocalRef(text);
        return nullptr;
    }
    return text;
}

std::string getSystemProperty(JNIEnv* env, const char* name, const std::string& fallback) {
    LocalRef<jclass> system(env, env->FindClass("java/lang/System"));
    if (!system) {
        takePendingException(env);
        return fallback;
    }
    const jmethodID get = env->GetStaticMethodID(system.get(), "getProperty", "(Ljava/lang/String;)Ljava/lang/String;");
    if (!get) {
        takePendingException(env);
        return fallback;
    }
    LocalRef<jstring> key(env, newJavaString(env, name));
    if (!key) return fallback;
    LocalRef<jstring> value(env, static_cast<jstring>(env->CallStaticObjectMethod(system.get(), get, key.get())));
    if (!takePendingException(env).empty() || !value) return fallback;
    return toUtf8(env, value.get());
}

JniHost::JniHost(JavaVM* vm, std::string package, std::string threadName)
    : _vm(vm), _package(std::move(package)), _threadName(std::move(threadName)) {
    while (!_package.empty() && _package.back() == '/') _package.pop_back();
}

std::string JniHost::getClassName(const std::string& classPath) const {
    return _package.empty() ? classPath : _package + "/" + classPath;
}

HostMethodLookup JniHost::findStaticMethod(const std::string& classPath, const std::string& methodName,
                                           const HostSignature& signature) {
    HostMethodLookup lookup;
    JNIEnv* env = getThreadEnv(_vm, _threadName.c_str());
    if (!env) {
        lookup.error = "this thread cannot be attached to the Java VM";
        return lookup;
    }
    const std::string className = getClassName(classPath);
    LocalRef<jclass> found(env, env->FindClass(className.c_str()));
    if (!found) {
        lookup.error = "no class " + className + " (" + takePendingException(env) + ")";
        return lookup;
    }
    const jmethodID id = env->GetStaticMethodID(found.get(), methodName.c_str(), signature.getText().c_str());
    if (!id) {
        lookup.error = "no static method " + methodName + signature.getText() + " on " + className + " (" +
                       takePendingException(env) + ")";
        return lookup;
    }
    const auto global = static_cast<jclass>(env->NewGlobalRef(found.get()));
    if (!global) {
        lookup.error = "no global reference to " + className;
        takePendingException(env);
        return lookup;
    }
    lookup.method = std::make_shared<JniMethod>(_vm, _threadName, global, id, signature,
                                                classPath + "." + methodName + signature.getText());
    return lookup;
}

int JniHost::registerNatives(JNIEnv* env) {
    int bound = 0;
    size_t slot = 0;
    for (const HostCallService::NativeMethodEntry& entry : HostCallService::getInstance().getNativeMethods()) {
        const std::string label = entry.classPath + "." + entry.methodName + entry.signature;
        void* function = slot < kJniNativeSlots ? jniNativeTrampoline(entry.signature, slot) : nullptr;
        if (!function) {
            ENGINE_LOG_ERROR("host: native %s not bound: %s", label.c_str(),
                             slot < kJniNativeSlots ? "its signature is not one the binder handles" : "no slot left");
            continue;
        }
        const std::string className = getClassName(entry.classPath);
        LocalRef<jclass> found(env, env->FindClass(className.c_str()));
        if (!found) {
            ENGINE_LOG_WARN("host: native %s not bound: no class %s (%s)", label.c_str(), className.c_str(),
                            takePendingException(env).c_str());
            continue;
        }
        // The slot names its method before the VM can call it; a failed binding leaves it to the next.
        setJniNativeSlot(slot, entry.classPath, entry.methodName);
        JNINativeMethod method{const_cast<char*>(entry.methodName.c_str()), const_cast<char*>(entry.signature.c_str()),
                               function};
        if (env->RegisterNatives(found.get(), &method, 1) != JNI_OK) {
            ENGINE_LOG_WARN("host: native %s not bound: %s", label.c_str(), takePendingException(env).c_str());
            continue;
        }
        ++slot;
        ++bound;
        ENGINE_LOG_DEBUG("host: native %s bound to %s", label.c_str(), className.c_str());
    }
    return bound;
}

}  // namespace engine
