/*
 * Calls a Java method by name on the SDL activity and traces each request before trying it. Java
 * exceptions are cleared here and become a warning and a false result, so none stays pending for
 * later JNI calls.
 */
#include "engine/platform/AndroidActivity.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

#if defined(__ANDROID__)
#include <SDL.h>
#include <jni.h>
#endif

namespace sr {

AndroidActivity AndroidActivity::current() { return AndroidActivity(); }

bool AndroidActivity::Call(std::string_view method) const {
    std::string name(method);
    Trace::Emit("android_call", {{"method", name}});
#if defined(__ANDROID__)
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
    if (!env || !activity) {
        Log::Warning("Android: no activity to call " + name + " on");
        return false;
    }
    jclass cls = env->GetObjectClass(activity);
    jmethodID id = env->GetMethodID(cls, name.c_str(), "()V");
    bool ok = false;
    // An unknown method gives a null id and a pending Java error, which must be cleared before
    // further JNI work.
    if (!id || env->ExceptionCheck()) {
        env->ExceptionClear();
        Log::Warning("Android: the activity has no method " + name + "()");
    } else {
        env->CallVoidMethod(activity, id);
        ok = !env->ExceptionCheck();
        if (!ok) {
            env->ExceptionClear();
            Log::Warning("Android: " + name + "() threw");
        }
    }
    // Both are local references, freed here because a long-running native thread may not return to
    // Java to release them.
    env->DeleteLocalRef(cls);
    env->DeleteLocalRef(activity);
    return ok;
#else
    Log::Info("Android call " + name + "(): no activity on this platform");
    return false;
#endif
}

}  // namespace sr
