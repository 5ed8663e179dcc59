#pragma once
// A bus stop's view (the "stationview" template): it puts waiting dinosaurs on some of its
// platforms, lets the child drag or tap them between platforms and the bus's seats, shows the
// big exit button once someone sits in the driver's seat, and on its press closes the view
// and hands the bus back to the player. `SlowDown` opens it.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Routine.h"
#include "engine/ui/UIEventHandler.h"

namespace sr {

class Bus;
class Platform;
class Collider2D;

class Station : public Component {
public:
    enum class StationMode : int32_t { EnterStation = 0, ExitStation = 1, None = 2 };
    enum class ButtonType : int32_t { None = 0, ShowButton = 1, HideButton = 2 };

    // --- designer settings ---
    int32_t _StationID = 1;                  // which stop; copied from the approach area
    int32_t _RefeshNum = 2;                  // dinosaurs placed at the first stop
    Ref<Entity> _ExitButton;                 // has a collider; pressed through the UI layer
    Ref<Entity> _FingerGuiding;              // the hand hint, once per expedition at the first stop
    std::vector<Ref<Platform>> _Platforms;
    std::vector<int32_t> _DinoIDs;           // dinosaurs that may wait here

    // --- run-time state ---
    Ref<Bus> _Bus;                           // looked up when the station opens
    std::vector<int32_t> _DinoIDList;        // candidates still free while placing
    std::vector<int32_t> _PlatformList;      // `_PlatformID`s of the free platforms
    Ref<Collider2D> m_ExitButtonCo;
    bool m_isExitView = false;               // exit pressed: dinosaurs stop reacting
    bool m_checkinfo = false;                // open for the exit button logic
    StationMode m_StationMode = StationMode::None;
    ButtonType m_ButtonType = ButtonType::None;

    StationMode _StationMode() const { return m_StationMode; }
    // EnterStation: gestures off, bus body held; ExitStation: gestures on, body free again.
    void _StationMode(StationMode mode);
    ButtonType _ButtonType() const { return m_ButtonType; }
    // ShowButton / HideButton pop the exit button in or out.
    void _ButtonType(ButtonType type);

    // Called by the approach area once the view exists: places dinosaurs and shows the platforms.
    void OpenPlatformSeat();
    // A fresh "dino_<dinoID>" on a random free platform (a dinosaur that fell off comes back);
    // false when no platform is free.
    bool AddDino(int32_t dinoID);
    // A fresh "dino_<dinoID>" riding in the bus's first free seat; false when every seat is
    // taken. Where a fallen dinosaur comes back when every platform is taken.
    bool SeatDino(int32_t dinoID);
    // The exit button's press; ignored unless the station is open.
    void OnClickExit();
    // While a dinosaur is dragged, a soft ring pulses on every free place it may land on: the
    // bus's seats for a waiting one, the platforms for a rider. Off again at the drop.
    void ShowDropTargets(bool show, bool toSeats);

    Routine IE_ShowPlatform();
    Routine IE_ExitStation();

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Reflect(Fields& f) override;

private:
    void PlaceDinos();
    void PlaceOne();
    // Each of the bus's seats, when there is a bus.
    std::vector<Platform*> Seats() const;
    std::vector<Ref<Entity>> m_DropRings;
};

}  // namespace sr

SR_ENUM_NAMES(sr::Station::StationMode, {0, "EnterStation"}, {1, "ExitStation"}, {2, "None"});
SR_ENUM_NAMES(sr::Station::ButtonType, {0, "None"}, {1, "ShowButton"}, {2, "HideButton"});
