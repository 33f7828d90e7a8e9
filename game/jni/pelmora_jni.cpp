// libpelmora.so's start inside a Java VM: the VM's host replaces the desktop's, and the game's
// native callbacks are bound to the host classes below the app's Java package.
//
// The package comes from the system property "pelmora.javaPackage" when the app sets one, else from
// the build (PELMORA_JAVA_PACKAGE), both in the slashed form ("org/example/app").
#include <jni.h>

#include <memory>

#include "engine/base/log.h"
#include "engine/host/host_call_service.h"
#include "engine/host/jni_host.h"
#include "game/bridge/host_classes.h"
#include "game/bridge/native_callbacks.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = engine::getThreadEnv(vm);
    if (!env) return JNI_ERR;
    static JavaVM* loadedInto = nullptr;  // one VM a process; a second load keeps the first host
    if (loadedInto == vm) return JNI_VERSION_1_6;
    loadedInto = vm;
    // The platform log takes the bridge's lines at debug level.
    engine::setLogLevel(engine::LogLevel::Debug);
    const std::string package = engine::getSystemProperty(env, "pelmora.javaPackage", PELMORA_JAVA_PACKAGE);
    auto host = std::make_shared<engine::JniHost>(vm, package, "pelmora-native");
    engine::HostCallService::getInstance().setHost(host);
    pelmora::bridge::registerNativeCallbacks();
    const int bound = host->registerNatives(env);
    ENGINE_LOG_INFO("%s: Java host below %s, %d native callbacks bound", pelmora::bridge::kLogTag, package.c_str(),
                    bound);
    return JNI_VERSION_1_6;
}
