#pragma once
// A place that holds at most one dinosaur: a station platform (trigger tagged "Platform") or a
// bus seat (trigger tagged "Seat"). It records what it holds, spawns a waiting dinosaur when
// its station asks, pops in and out, and, once `_CheckCollider` is set, keeps its trigger on
// exactly while it is free, so a drag can only land on a free place.
//
// `_DinoID`: kFree (-1), kReserved (-10, a dinosaur is on its way or being made), else the
// `_DinoID` of the dinosaur held.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class Dino;
class Station;
class Collider2D;
class TweenScale;

class Platform : public Component {
public:
    static constexpr int32_t kFree = -1;
    static constexpr int32_t kReserved = -10;
    // The `_PlatformID` of the bus's driver seat.
    static constexpr int32_t kDriverSeat = 11;

    // --- designer settings ---
    int32_t _PlatformID = 0;
    Ref<Entity> _DinoPos;          // the point a dinosaur sits on (its child at local zero)
    bool _CheckCollider = false;

    // --- run-time state ---
    Ref<Station> _Station;         // stations: the one on the parent, taken on creation; seats: set at a stop
    Ref<Dino> _Dino;
    int32_t _DinoID = kFree;
    Ref<Collider2D> _Collider;     // own trigger, taken on creation
    Ref<TweenScale> m_Ts;          // the authored pop-in, taken when shown

    bool IsFree() const { return _DinoID == kFree; }

    // Enables the authored scale tween: the platform pops in.
    void ShowPlatform();
    // Shrinks to nothing over 0.5 s.
    void ClosePlatform();
    // Spawns "dino_<dinoID>" on `_DinoPos`; the platform takes it when it arrives. If no
    // dinosaur can come (no such template, or one without a Dino), a platform reserved for it
    // is free again and back on its station's free list.
    void InitDino(int32_t dinoID);
    void OpenPlatformCollider();
    void ClosePlatformCollider();

    void Awake() override;
    void Update() override;
    void Reflect(Fields& f) override;
};

}  // namespace sr
