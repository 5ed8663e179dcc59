#pragma once
// The interface a platform piece (renderer, input, physics, audio, automation) implements to
// plug into the engine loop, and its registration: SR_ENGINE_SYSTEM(T) in the piece's .cpp.
// The order of the phases is described in Engine.h.
#include <cstdint>
#include <memory>

namespace sr {

// Touch or key input in screen pixels, origin top-left. The mouse is finger 0.
struct InputEvent {
    enum class Type { Down, Move, Up, Back, Key } type = Type::Down;
    int id = 0;
    float x = 0, y = 0;
    int key = 0;  // SDL keycode for Type::Key
};

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual const char* name() const = 0;
    virtual int order() const { return 0; }     // lower runs first in every phase
    virtual bool Startup() { return true; }     // false: the engine cannot run
    virtual void PollEvents() {}
    virtual void OnInput(const InputEvent&) {}
    virtual void BeginFrame() {}
    virtual void FixedStep() {}
    virtual void AfterLateUpdate() {}
    virtual void Render(bool /*capture*/) {}
    virtual void EndFrame() {}
    virtual void OnPause(bool /*paused*/) {}    // the app paused or resumed (Engine::SetPaused)
    virtual void Shutdown() {}
};

// Why the app is paused; several can hold at once.
enum class PauseReason : uint8_t { Minimised = 1, Unfocused = 2, Background = 4 };

using SystemFactory = std::unique_ptr<EngineSystem> (*)();
bool RegisterEngineSystem(SystemFactory factory);

#define SR_SYSTEM_CONCAT_INNER(a, b) a##b
#define SR_SYSTEM_CONCAT(a, b) SR_SYSTEM_CONCAT_INNER(a, b)
#define SR_ENGINE_SYSTEM(T)                                                                 \
    [[maybe_unused]] static const bool SR_SYSTEM_CONCAT(sr_system_registered_, __COUNTER__) = \
        ::sr::RegisterEngineSystem([]() -> std::unique_ptr<::sr::EngineSystem> { return std::make_unique<T>(); })

}  // namespace sr
