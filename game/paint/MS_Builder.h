#pragma once
// The builder scene's root: the chosen bus's display model on a conveyor (the carry) between
// the paint station and the sticker station. Mode buttons slide the carry from one station to
// the other, one click per move; the next button leaves for the expedition selection, and just
// before any scene change the painted canvas texture goes into the game data.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "game/core/MgrScene.h"

namespace sr {

class AreaPaint;
class BrushButton;
class BusModel;
class Collider2D;
class ColorBar;
class DragRangeObject;

class MS_Builder : public MgrScene {
public:
    enum class BuilderMode : int32_t { Paint = 0, Paster = 1, End = 2 };

    // --- designer settings ---
    std::vector<Ref<Entity>> _ModeCenters;  // [0] the paint station's centre, [1] the sticker station's
    Ref<Entity> _LeftModeButton, _RightModeButton;
    Ref<Entity> _Carry;
    Ref<Entity> _Sky, _House;
    Ref<Entity> _NextLevel;
    Ref<DragRangeObject> _PaintDrag;
    Ref<ColorBar> _ColorBar;
    std::vector<Ref<BrushButton>> _BrushButtons;  // [0] is the default tool
    std::vector<std::string> _BusModelsPrefabs;   // display model templates by bus ID
    Ref<Entity> _ModelPos;                        // where on the carry the model stands
    // The stations' tools; each is shown while its station is in view, so a wide screen never
    // offers stickers while painting or brushes while sticking.
    Ref<Entity> _PaintStation, _StickerStation;

    // --- state ---
    BuilderMode m_BuilderMode = BuilderMode::Paint;
    Ref<BusModel> _CarModel;
    Ref<BrushButton> _CurrentBrush;
    Ref<AreaPaint> _AreaPaint;
    std::vector<Ref<Collider2D>> m_CarryColliders;
    Vec3 m_RightButtonPos;
    bool m_Moving = false;

    BuilderMode _BuilderMode() const { return m_BuilderMode; }
    void _BuilderMode(BuilderMode mode);
    void InitCarModel();
    void SaveBus(const std::string& level);
    void AdapterIphoneX();
    void InitModeButton();
    void CarryMove(Vec3 pos);
    void OnCarryMoveEnd();

    void OnEnable() override;
    void Start() override;
    void Reflect(Fields& f) override;

private:
    void RemoveModeButtons();
    void OnRightButton();
    void OnLeftButton();
    void OnNextButton();
    static void SetColliderEnabled(Entity* e, bool on);
    uint64_t m_SaveHandle = 0;
    uint64_t m_RightHandle = 0, m_LeftHandle = 0, m_NextHandle = 0;
};

}  // namespace sr

SR_ENUM_NAMES(sr::MS_Builder::BuilderMode, {0, "Paint"}, {1, "Paster"}, {2, "End"});
