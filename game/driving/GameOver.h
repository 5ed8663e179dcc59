#pragma once
// The end of the road: two triggers placed by the level. While the bus is in the approach
// `_Trigger` the game takes it over and rolls it on at 12 units a second with the finishing
// jingle; at the finish line `_Stop` (heard once) it brakes, the passengers cheer, the engine
// goes off and the victory screen `_VictoryInterface` (a template name) appears over the view.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class Bus;
class Collider2D;

class GameOver : public Component {
public:
    // --- designer settings ---
    Ref<Entity> _Trigger;           // the approach trigger
    Ref<Entity> _Stop;              // the finish-line trigger
    std::string _VictoryInterface;  // template under "Prefabs/"

    // --- run-time state ---
    Ref<Bus> bus;
    Ref<Entity> m_Camera;
    bool m_Stop = false;

    void Start() override;
    void Reflect(Fields& f) override;

    static constexpr const char* kFinishJingle = "suny_road_trip_short8s";

private:
    void OnApproach(Collider2D& other);
    void OnFinishLine(Collider2D& other);
    void ShowVictory();
    Bus* TheBus();
    uint64_t m_stopHandle = 0;
};

}  // namespace sr
