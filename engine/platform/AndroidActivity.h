#pragma once
// The bridge to the app's Android activity: calls one of its Java methods by name, with no
// arguments and nothing returned (the store update check "HWCheckUpdate"). On Android the
// call goes through JNI to the activity SDL runs in; elsewhere there is no activity, and the
// call is logged and reported as `android_call {method}` to the trace so runs can tell it
// happened.
#include <string_view>

namespace sr {

class AndroidActivity {
public:
    // The running activity (on the desktop, a stand-in that only records calls).
    static AndroidActivity current();
    // True when the activity ran the method; false for an unknown method, a Java error, or
    // on the desktop, where nothing is there to run it.
    bool Call(std::string_view method) const;

private:
    AndroidActivity() = default;
};

}  // namespace sr
