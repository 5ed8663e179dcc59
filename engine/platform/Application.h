#pragma once
// What the game asks of the platform it runs on: which platform that is, the store's
// country, opening an address in the system's browser or store, quitting, and the frame
// rate to aim for. The device language is in DeviceLanguage.h.
#include <string>
#include <string_view>

namespace sr {

enum class RuntimePlatform : int32_t { Desktop = 0, Android = 1, IPhonePlayer = 2 };

class Application {
public:
    static RuntimePlatform platform();
    static bool isMobile() { return platform() != RuntimePlatform::Desktop; }

    // The store's country code ("CN", "US"); empty unless the platform layer sets one.
    static const std::string& storeCountryCode();
    static void storeCountryCode(std::string code);

    // Opens an http, https, market or itms-apps address through the system and reports
    // `open_url {url}` to the trace; any other address (file:, javascript:, a bare path,
    // anything with spaces or control characters) is refused and logged. Headless runs only
    // report it. False when refused or the system could not open it.
    static bool OpenURL(std::string_view url);
    static bool IsOpenableURL(std::string_view url);

    // Ends the frame loop after the current frame; the process then exits with `exitCode`.
    static void Quit(int exitCode = 0);

    // Frames per second to aim for; -1 (the default) leaves the pace to the display. Applies
    // to windowed runs without --step.
    static int targetFrameRate();
    static void targetFrameRate(int fps);
};

}  // namespace sr
