// The host side inside a Java virtual machine: static methods of the app's Java classes, found by
// class path (below the app's package), name and signature, and called through JNI. Also binds the
// host-call service's native methods to their Java classes with RegisterNatives.
//
// Every call cleans up after itself: the local references it takes (the class, the strings) are
// freed before it returns, and an exception the Java side throws is logged and cleared, so the
// caller gets its fall-back answer and the VM is left as it was. A thread that is not yet known to
// the VM (a worker of ours) is attached first, as a daemon, and detached when it ends.
#pragma once

#include <jni.h>

#include <string>

#include "engine/host/host.h"

namespace engine {

class JniHost : public Host {
public:
    // `package` is the app's Java package in its slashed form ("org/example/app"); it belongs to
    // the app's configuration. `threadName` names the threads this host attaches.
    JniHost(JavaVM* vm, std::string package, std::string threadName = "native");

    const char* getName() const override { return "jni"; }
    const std::string& getPackage() const { return _package; }
    JavaVM* getVM() const { return _vm; }

    // The full JNI class name of a class path: package + "/" + path.
    std::string getClassName(const std::string& classPath) const;

    HostMethodLookup findStaticMethod(const std::string& classPath, const std::string& methodName,
                                      const HostSignature& signature) override;

    // Binds every native method of the host-call service to its Java class. Each one that cannot be
    // bound (class missing, no native of that name and signature on it, a signature with more
    // parameters than the binder handles, no slot left) is logged and skipped. Returns how many
    // were bound.
    int registerNatives(JNIEnv* env);

private:
    JavaVM* _vm;
    std::string _package;
    std::string _threadName;
};

// The calling thread's JNI environment. A thread the VM does not know yet is attached (as a daemon
// named `threadName`, detached again when the thread ends). nullptr when that fails.
JNIEnv* getThreadEnv(JavaVM* vm, const char* threadName = "native");

// When an exception is pending: clears it and answers its description ("java.lang.X: message"),
// else an empty text. Never leaves an exception pending.
std::string takePendingException(JNIEnv* env);

// A Java system property, or `fallback` when it is unset or cannot be read.
std::string getSystemProperty(JNIEnv* env, const char* name, const std::string& fallback);

// A Java string as UTF-8 (empty for null). The local reference stays the caller's.
std::string toUtf8(JNIEnv* env, jstring text);
// A new local Java string from UTF-8 (malformed bytes replaced); nullptr when the VM cannot make
// it (the pending exception then cleared and logged).
jstring newJavaString(JNIEnv* env, const std::string& utf8);

}  // namespace engine
