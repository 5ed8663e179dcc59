#pragma once
// The sound output: one OpenAL Soft device and context for the process, opened by the
// engine at start-up. Headless runs use OpenAL's `null` backend (ALSOFT_DRIVERS=null unless
// the environment already sets ALSOFT_DRIVERS or ALSOFT_CONF, e.g. a configuration whose
// `wave` backend writes the mix to a file). A normal run on a machine without sound goes on in silence after one
// warning. Either way sources keep time, so tests can ask what is playing.
#include <string>
#include <string_view>
#include <vector>

namespace sr {

class AudioSource;

class AudioDevice {
public:
    // Opens the output (again if it was closed); never fails the game.
    static void Open(bool headless);
    static void Close();
    static bool isOpen();
    // An OpenAL context exists (a sound card, or the null or wave backend).
    static bool hasContext();
    // OpenAL's name for the device ("No Output", "Wave File Writer", ...); "" when silent.
    static std::string deviceName();

    // Stops or restarts all mixing at once (the app paused); sources keep their state.
    static void Pause(bool paused);
    static bool paused();
    // Moves every playing source along by `seconds` of the game's unscaled clock.
    static void Advance(double seconds);
    // Sends changed source settings to OpenAL.
    static void Sync();

    static std::vector<AudioSource*> Playing();
    static bool IsPlaying(std::string_view clipName);
};

}  // namespace sr
