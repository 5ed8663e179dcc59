#pragma once
// The approach to a bus stop, placed on the road in the level: takes the bus from the player,
// rolls it onto the stop mark `_StopPos`, holds it there and opens the "stationview". When
// the bus leaves the area after the exit, the view goes and the stop is ready again.
//
// A level sets on it: `_StopPos` (an entity on the road where the bus's centre should stop),
// `_StationID` (1 for the first stop of the expedition), and a trigger collider on the same
// entity covering the road before and after the mark.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class Bus;
class Station;
class Collider2D;

class SlowDown : public Component {
public:
    // --- designer settings ---
    int32_t _StationID = 1;
    Ref<Entity> _StopPos;

    // --- run-time state ---
    Ref<Station> _Station;       // the Station of the created view
    Ref<Entity> m_StationView;
    bool m_EnterStation = false; // the bus has been stopped here

    void OnTriggerStay2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;
    void Reflect(Fields& f) override;

private:
    void OpenView(Bus& bus);
};

}  // namespace sr
