// The Java host's own natives (class net.pelmora.javahost.JavaHost): the one entry that runs the
// game from a command line, the library's lists of host calls and native callbacks, and two probes
// of the JNI host: a method no host class has, and a call from a thread the VM does not know yet.
#include <jni.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/host/host_call_service.h"
#include "engine/host/jni_host.h"
#include "game/app/game_run.h"
#include "game/bridge/host_calls.h"
#include "game/bridge/native_callbacks.h"
#include "game/bridge/native_interface.h"

namespace {

jobjectArray toJavaArray(JNIEnv* env, const std::vector<std::string>& texts) {
    jclass stringClass = env->FindClass("java/lang/String");
    if (!stringClass) return nullptr;
    jobjectArray array = env->NewObjectArray(static_cast<jsize>(texts.size()), stringClass, nullptr);
    env->DeleteLocalRef(stringClass);
    if (!array) return nullptr;
    for (size_t i = 0; i < texts.size(); ++i) {
        jstring text = engine::newJavaString(env, texts[i]);
        env->SetObjectArrayElement(array, static_cast<jsize>(i), text);
        env->DeleteLocalRef(text);
    }
    return array;
}

}  // namespace

extern "C" {

// Our own, so that the VM does not find libpelmora.so's through this library's dependencies and
// run it a second time.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM*, void*) { return JNI_VERSION_1_6; }

JNIEXPORT jint JNICALL Java_net_pelmora_javahost_JavaHost_runGame(JNIEnv* env, jclass, jobjectArray arguments) {
    std::vector<std::string> texts;
    const jsize count = arguments ? env->GetArrayLength(arguments) : 0;
    for (jsize i = 0; i < count; ++i) {
        auto text = static_cast<jstring>(env->GetObjectArrayElement(arguments, i));
        texts.push_back(engine::toUtf8(env, text));
        env->DeleteLocalRef(text);
    }
    // The VM's host was installed when libpelmora.so was loaded; the run keeps it. A script's
    // "video" lines report through the same callback as the host's own.
    return pelmora::runGame("pelmora", texts, [](const pelmora::CommandLineOptions&, const std::string&) {
        return pelmora::InstalledHost{nullptr, [](bool watched) { pelmora::bridge::videoAdCompleted(watched ? 1 : 0); }};
    });
}

JNIEXPORT jobjectArray JNICALL Java_net_pelmora_javahost_JavaHost_hostCalls(JNIEnv* env, jclass) {
    std::vector<std::string> texts;
    for (const pelmora::bridge::HostCall& call : pelmora::bridge::hostCalls()) {
        texts.push_back(std::string(call.classPath) + " " + call.method + " " + call.signature);
    }
    return toJavaArray(env, texts);
}

JNIEXPORT jobjectArray JNICALL Java_net_pelmora_javahost_JavaHost_nativeCallbacks(JNIEnv* env, jclass) {
    std::vector<std::string> texts;
    for (const auto& native : engine::HostCallService::getInstance().getNativeMethods()) {
        texts.push_back(native.classPath + " " + native.methodName + " " + native.signature);
    }
    return toJavaArray(env, texts);
}

JNIEXPORT jboolean JNICALL Java_net_pelmora_javahost_JavaHost_callMissingMethod(JNIEnv*, jclass) {
    const std::optional<bool> answer = engine::HostCallService::getInstance().callStaticBooleanMethod(
        pelmora::bridge::kClassPelmora, "isOnlineAgain", "()Z");
    return answer.value_or(false) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_net_pelmora_javahost_JavaHost_reportEventFromNativeThread(JNIEnv* env, jclass,
                                                                                      jstring event) {
    const std::string text = engine::toUtf8(env, event);
    std::thread worker([text] { pelmora::bridge::reportFlurryWithEvent(text); });
    worker.join();
}

}  // extern "C"
