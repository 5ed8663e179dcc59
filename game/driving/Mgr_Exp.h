#pragma once
// The root of every expedition scene: creates the bus the player chose (and painted) at the
// level's start, points the camera at it, reveals the scene and plays a level tune. Stations,
// aids and road events find the bus through SceneBus().
//
// A level sets `_BusPos` (the parent of the bus), and per bus ID 0..5 `_BusInitPos` (the start
// under `_BusPos`) and `_ViewOffestY` (the camera's height at stations).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "game/core/MgrScene.h"

namespace sr {

class Bus;
class CameraFollow;
class AudioClip;
class Document;

class Mgr_Exp : public MgrScene {
public:
    // --- designer settings ---
    std::vector<float> _ViewOffestY;
    std::vector<Vec3> _BusInitPos;
    Ref<Entity> _BusPos;

    // --- written by stations, the bus and road events ---
    Ref<Bus> _Bus;
    bool _LiftUp = false;                  // a balloon lift is in progress
    bool _FirstShowFingerGuiding = false;  // the station's hand hint was shown

    Ref<CameraFollow> m_CameraFollow;

    // The running expedition, or null when the scene's root is of another kind.
    static Mgr_Exp* Current();
    // The bus that stations, aids and road events act on: the expedition's, or in a scene with
    // no expedition root (a test's road) the scene's one bus; null while there is none.
    static Bus* SceneBus();

    // Runs on enable: the bus from the game data's template.
    void InitBus();

    void OnEnable() override;
    void Start() override;
    void Reflect(Fields& f) override;

    // The three level tunes, one of which loops during the expedition.
    static const std::vector<std::string>& LevelMusic();

    // What the level's components play and place (engine/core/Needs.h: the road, the stations
    // and their dinosaurs, the bus, the finish), decoded and kept while the scene fades in so
    // that no frame of the drive waits for one; the dinosaurs' skeletons likewise.
    void Preload();
    const std::vector<std::shared_ptr<AudioClip>>& preloadedSounds() const { return m_RoadSounds; }

private:
    void PlaceBus(const Document& busTemplate);
    std::vector<std::shared_ptr<AudioClip>> m_RoadSounds;
    std::vector<std::shared_ptr<const void>> m_Warm;  // templates and skeletons held for the scene
    bool m_busAsked = false;
};

}  // namespace sr
