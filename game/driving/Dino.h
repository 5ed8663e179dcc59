#pragma once
// A dinosaur: the driver, a passenger in a bus seat, or one waiting on a station platform.
// Its state picks the animation, voice and drawing order; at a station the child drags or
// taps it between platforms and seats. It always sits as a child of a platform's `_DinoPos`.
//
//   dino._DinoState(Dino::DinoState::Happy);     // a reaction; refused within 3 s of the last
//   dino.JumpIn(seat, Dino::DinoType::Head);     // a waiting dinosaur hops into a seat
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/ui/UIEventHandler.h"

namespace sr {

class Bus;
class Platform;
class Station;
class SkeletonAnimation;
class CircleCollider2D;
class PolygonCollider2D;
class UIDragObject;
class Rigidbody2D;
class Collider2D;

class Dino : public Component, public UIEventHandler {
public:
    enum class DinoState : int32_t {
        None = 0, JumpOut = 1, JumpIn = 2, Drag = 3, HeadIdle = 4,
        CarInIdle = 5, Eat = 6, Driver = 7, Suprise = 8, Happy = 9
    };
    // Head: waiting on a platform (circle collider on); Person: in a seat (polygon collider on).
    enum class DinoType : int32_t { Head = 0, Person = 1 };

    // --- designer settings ---
    Ref<SkeletonAnimation> _DinoAni;  // track 0 only
    DinoType _DinoType = DinoType::Head;
    int32_t _DinoID = 0;              // 0-6; the template is "dino_<ID>"
    float _Time = 1;                  // seconds a jump takes
    float _G = -20;                   // vertical acceleration of a jump
    std::string _DragAudioName;       // played when picked up
    std::string _HelloAudioName;      // its own hello, when it appears waiting at a station

    // --- run-time state ---
    Ref<Station> _Station;            // the station it belongs to, while at one
    Ref<Bus> _Bus;                    // the scene's bus, found on start
    Vec3 _TargetPos{};                // world point the current jump aims at
    Ref<Platform> OtherPlatform;      // the platform or seat a drag is over
    Ref<Platform> SelfPlatform;       // the platform or seat it occupies
    bool _isLose = true;              // the drag is over no usable target
    bool isPlayAngryAudio = false;    // the next surprise sounds disappointed (car collisions)
    float m_SuprseTime = 0;           // time of the last surprise or happy reaction
    bool m_Jump = false;
    float m_dtime = 0;
    Vec3 m_Speed{}, m_Gravity{};
    bool m_Swith = false;             // the target was occupied when the drag entered it
    bool m_isStartDrag = false;
    Ref<Entity> m_Parent;             // seat point picked by AutoSelectSeat
    Ref<CircleCollider2D> m_CirCo;
    Ref<PolygonCollider2D> m_PolCo;
    Ref<UIDragObject> m_DragObject;

    DinoState _DinoState() const { return m_DinoState; }
    // Performs the state's entry (animation, voice, drawing order); the current value does nothing.
    void _DinoState(DinoState state);

    // The occupied platform takes this dinosaur; colliders and state follow its type.
    void Init();
    void OpenDrag();
    void CloseDrag();
    // Hop into `platform`: boarding a seat (Head) or getting off onto a platform (Person).
    void JumpIn(Platform& platform, DinoType dinotype);
    // A waiting dinosaur dropped on an occupied seat takes it; the occupant jumps out.
    void Swith(Platform& platform, DinoType dinotype);
    // Falls off the screen (a Head or Person); it comes back on a free platform.
    void JumpOut(DinoType dinotype);
    // Next frame: hop into the nearest free seat of the first three, or jump out.
    void AutoSelectSeat();
    // A ballistic hop to `pos` taking `_Time` seconds under `_G`.
    void Jump(Vec3 pos);
    // Frees SelfPlatform and gives its ID back to the station's free list.
    void RefreshPlatformData();

    Rigidbody2D* body() const;

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;
    void OnClick() override;
    void OnPress(bool isDown) override;
    void OnDrag(Vec2 delta) override;
    void OnDestroy() override;
    void Reflect(Fields& f) override;

private:
    void OnDragStart();
    void OnDrop();
    void RandomIdle();
    void OnInvisible();
    void OnVisible();
    // Dragging, dropping and tapping only work while the bus stands at an open station.
    bool Guarded() const;
    // The platform or seat behind a trigger this drag may land on, or null.
    Platform* TargetOf(Collider2D& other) const;
    // Over several targets at the drop, the one whose point is nearest wins.
    void PickNearestTarget();
    bool IsStationExitView() const;
    void SetSortingOrder(int order);
    void PlayOnce(const char* name, const char* then);
    std::string CurrentAnimation() const;
    // Sits in the driver's seat (11) of a bus the child is driving forwards or back.
    bool DrivesADrivenBus() const;
    // The seated completion shared by boarding and swapping.
    void LandInSeat(Ref<Platform> seat);
    // The end of a hop: onto the parent point, a click, dragging back 0.2 s later.
    void FinishHop();
    Routine IE_Land();
    Routine IE_SwithHop(Ref<Platform> seat);
    Routine IE_AutoSelectSeat();

    DinoState m_DinoState = DinoState::None;
    bool m_pressed = false;
    bool m_dragRefused = false;  // this press's drag began under the guard
    std::vector<Ref<Platform>> m_Over;  // targets the drag overlaps now, last entered last
};

}  // namespace sr

SR_ENUM_NAMES(sr::Dino::DinoState, {0, "None"}, {1, "JumpOut"}, {2, "JumpIn"}, {3, "Drag"}, {4, "HeadIdle"},
              {5, "CarInIdle"}, {6, "Eat"}, {7, "Driver"}, {8, "Suprise"}, {9, "Happy"});
SR_ENUM_NAMES(sr::Dino::DinoType, {0, "Head"}, {1, "Person"});
