#pragma once
// Shared scheduling and button feedback on the persistent root: delayed calls, random
// repeating calls, the press and shake bounces, the collect flight. Everything here runs on
// game time as a routine that belongs to an entity (the caller's, or the one it animates): it
// ends when that entity is destroyed, and Clear() ends all of it at every scene change.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace sr {

class MgrTool : public Component {
public:
    // One random repeating call: the state of the routine that fires it.
    struct RM {
        Ref<Entity> Go;
        std::function<void()> Method;
        std::function<void(float)> DurMethod;
        float LastTime = 0;
        float Duration = 0;
        float Min = 0, Max = 0;
    };

    Ref<Entity> _TempGo;
    float _TempTime = -1000.f;

    // Calls `method` after `yieldTime` s of game time, unless `owner` is destroyed or the scene
    // changes first.
    void YieldMethod(Entity& owner, float yieldTime, std::function<void()> method);
    void YieldMethod(Entity& owner, std::function<void()> method);  // at the end of this frame
    static Routine IE_YieldMethod(float yieldTime, std::function<void()> method);
    static Routine IE_YieldMethod(std::function<void()> method);

    // Calls `method` again and again, every min to max s, for as long as `go` exists (or until
    // the scene changes). A null `go` registers nothing.
    void RandomMethod(Entity* go, std::function<void()> method, float minDuration, float maxDuration);
    void RandomMethod(Entity* go, std::function<void(float)> method, float minDuration, float maxDuration);
    static Routine IE_RandomMethod(RM rm);
    // How many random calls are running (tests, the console).
    size_t RandomMethodCount() const;

    // The bounces belong to the entity they move.
    void TweenPress(Entity& go, float duration, float to);
    void TweenShake(Entity& go, float delay);
    Routine IE_TweenPressShake(Ref<Entity> go, float delay);

    // `target` is the new parent that `go1` flies into; `go2` bobs by `y`. The flight belongs
    // to `go1`.
    void CollectionAnimation(Entity& target, Entity& go1, Entity& go2, float y, float time, float duration,
                             std::function<void()> action);
    static Routine IE_Collection(Ref<Entity> target, Ref<Entity> go1, Ref<Entity> go2, float y, float time,
                                 float duration, std::function<void()> action);

    static int RandomExcept(int from, int to, int except);
    void Clear();
    void OpenInApplication(const std::string&) {}
    static void CloseGestures(bool isClose);
    static void OpenGestures(bool isOpen);

    void Reflect(Fields& f) override;

private:
    void AddRandom(Entity* go, std::function<void()> method, std::function<void(float)> durMethod, float minDuration,
                   float maxDuration);
    // Starts timed work that belongs to `owner` and ends at Clear().
    void Schedule(Entity& owner, Routine routine, const char* kind);
};

}  // namespace sr
