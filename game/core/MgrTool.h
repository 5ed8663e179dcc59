#pragma once
// Shared scheduling and button feedback on the persistent root: delayed calls, random
// repeating calls tied to an owner entity, the press and shake bounces, the collect flight.
// Everything here runs on game time and is cleared at every scene change.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace sr {

class MgrTool : public Component {
public:
    struct RM {
        Ref<Entity> Go;
        std::function<void()> Method;
        std::function<void(float)> DurMethod;
        float LastTime = 0;
        float Duration = 0;
        float Min = 0, Max = 0;
    };

    std::vector<RM> m_RMPool;
    Ref<Entity> _TempGo;
    float _TempTime = -1000.f;

    void YieldMethod(float yieldTime, std::function<void()> method);
    void YieldMethod(std::function<void()> method);  // at the end of this frame
    static Routine IE_YieldMethod(float yieldTime, std::function<void()> method);
    static Routine IE_YieldMethod(std::function<void()> method);

    void RandomMethod(Entity* go, std::function<void()> method, float minDuration, float maxDuration);
    void RandomMethod(Entity* go, std::function<void(float)> method, float minDuration, float maxDuration);
    void RandomMethodListener();

    void TweenPress(Entity& go, float duration, float to);
    void TweenShake(Entity& go, float delay);
    Routine IE_TweenPressShake(Ref<Entity> go, float delay);

    // `target` is the new parent that `go1` flies into; `go2` bobs by `y`.
    void CollectionAnimation(Entity& target, Entity& go1, Entity& go2, float y, float time, float duration,
                             std::function<void()> action);
    static Routine IE_Collection(Ref<Entity> target, Ref<Entity> go1, Ref<Entity> go2, float y, float time,
                                 float duration, std::function<void()> action);

    static int RandomExcept(int from, int to, int except);
    void Clear();
    void OpenInApplication(const std::string&) {}
    static void CloseGestures(bool isClose);
    static void OpenGestures(bool isOpen);

    void Update() override { RandomMethodListener(); }
    void Reflect(Fields& f) override;

private:
    void AddRandom(Entity* go, std::function<void()> method, std::function<void(float)> durMethod, float minDuration,
                   float maxDuration);
};

}  // namespace sr
