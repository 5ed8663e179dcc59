#pragma once
// The colour bar: swatches whose entity names end in their index ("Swatch 3"). Pressing one,
// or sliding onto one while a finger that pressed a swatch is still down, picks its colour and
// its sub-colours for the scatter tools; painting waits while a finger holds the bar. The
// choice is stored and comes back at the next start.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/Texture.h"

namespace sr {

class MS_Builder;

struct SubColor {
    std::vector<Color> _Colors;  // what the scatter tools draw from with this main colour
    void Reflect(Fields& f) { f("_Colors", _Colors); }
};

class ColorBar : public Component {
public:
    std::vector<Ref<Entity>> _ColoItems;
    std::vector<Color> _Colors;
    std::vector<SubColor> _SubColors;
    Ref<Entity> _CurrentItem;
    Color32 _CurrentColor{255, 255, 255, 255};

    bool m_CanSelect = false;
    int32_t m_CurrentID = 0;
    Ref<MS_Builder> m_MgrScene;
    Ref<Entity> m_CurrentRot;

    void SelectColor(int32_t id);
    std::vector<Color32> GetSelectSubColors() const;
    void StopSelect() { m_CanSelect = false; }

    void Start() override;
    void Update() override;
    void Reflect(Fields& f) override;

private:
    static int32_t IndexOf(const Entity& swatch);
    void OnSwatchPress(Entity& swatch, bool isDown);
    void OnSwatchDragOver(Entity& swatch);
    void PauseCanvas(bool pause);
};

}  // namespace sr
