#pragma once
// Animator: plays named states of an AnimatorController on its entity and its children.
// Switched off, it stops where it is; switched on again, it goes on from there.
//
//   { "type": "Animator", "controller": "Animations/coin" }
//   animator->Play("Rotate");
//
// Events call handlers by name on the entity's components (see AnimationEvents.h). Each
// Play is written to the automation trace as "animator".
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace sr {

class Entity;

class Animator : public Component {
public:
    std::string controller;  // resource path of the controller JSON
    float speed = 1;

    // Starts a state from the beginning (or at a normalised time); false and a warning when
    // the controller has no such state.
    bool Play(std::string_view state, float normalizedTime = 0);
    const std::string& currentState() const { return m_State; }
    bool IsPlaying(std::string_view state) const { return !m_State.empty() && m_State == state; }
    // Time in the current state divided by its length (keeps growing while it loops).
    float normalizedTime() const;
    float stateTime() const { return m_time; }
    const AnimatorController* data();
    // Uses a controller built in code rather than a resource; plays its default state.
    void SetController(std::shared_ptr<const AnimatorController> c);

    void Awake() override;
    void Update() override;
    void Reflect(Fields& f) override;

private:
    bool EnsureLoaded();
    void Enter(const AnimatorState& st, float time);
    void Sample();
    void FireEvents(float from, float to, bool closed);
    std::shared_ptr<const AnimatorController> m_controller;
    std::string m_loadedPath;
    bool m_triedLoad = false;
    const AnimatorState* m_current = nullptr;
    std::vector<Ref<Entity>> m_targets;  // per curve of the current state
    // The pose each relative curve's entity rests in: taken when first animated, and again
    // when something else has moved it since this animator last did.
    struct RestPose {
        Ref<Entity> entity;
        Vec3 position, euler, scale;
        Vec3 wrotePosition, wroteEuler, wroteScale;
    };
    std::vector<RestPose> m_rest;
    RestPose& Rest(Entity& e);
    std::vector<int> m_shownText;        // per curve: last text key applied, to avoid re-setting
    std::string m_State;
    float m_time = 0;
};

}  // namespace sr
