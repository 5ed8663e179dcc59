/*
 * Turns presses and slides on the swatches into one current colour and shares it with the canvas
 * and the brush buttons. Start finds the scene root, wires the listeners and restores the stored
 * index; later choices go through SelectColor too, so the marker, the canvas, the brushes and the
 * setting change together. A press also pauses the canvas until the release.
 */
#include "game/paint/ColorBar.h"

#include <cstdlib>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UIEventListener.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/paint/AreaPaint.h"
#include "game/paint/BrushButton.h"
#include "game/paint/MS_Builder.h"

namespace sr {

SR_COMPONENT(ColorBar);

void ColorBar::Reflect(Fields& f) {
    f("_ColoItems", _ColoItems);
    f("_Colors", _Colors);
    f("_SubColors", _SubColors);
    f("_CurrentItem", _CurrentItem);
    Color current = _CurrentColor.ToColor();
    f.state("_CurrentColor", current);
    f.state("m_CanSelect", m_CanSelect);
    f.state("m_CurrentID", m_CurrentID);
}

// Takes the number after the first space: "Swatch 3" gives 3, while a name with no space, or no
// number after it, gives -1.
int32_t ColorBar::IndexOf(const Entity& swatch) {
    const size_t space = swatch.name.find(' ');
    if (space == std::string::npos) return -1;
    char* end = nullptr;
    const long v = std::strtol(swatch.name.c_str() + space + 1, &end, 10);
    return end == swatch.name.c_str() + space + 1 ? -1 : int32_t(v);
}

void ColorBar::Start() {
    m_MgrScene = dynamic_cast<MS_Builder*>(&App::MgrScene());
    if (_CurrentItem && _CurrentItem->transform().childCount() > 0)
        m_CurrentRot = &_CurrentItem->transform().GetChild(0)->entity();
    // Full alpha goes in before the loop below tints the swatches and before SelectColor copies a
    // colour to the brushes, so both get it opaque.
    for (Color& c : _Colors) c.a = 1;
    for (Ref<Entity>& swatch : _ColoItems) {
        if (!swatch) continue;
        auto* listener = UIEventListener::Get(*swatch);
        listener->onPress.Add(*this, [this](Entity& e, bool isDown) { OnSwatchPress(e, isDown); });
        listener->onDragOver.Add(*this, [this](Entity& e, Entity*) { OnSwatchDragOver(e); });
        // The swatch shows the colour it gives.
        const int32_t i = IndexOf(*swatch);
        if (auto* sprite = swatch->GetComponent<SpriteRenderer>(); sprite && i >= 0 && size_t(i) < _Colors.size())
            sprite->color = _Colors[size_t(i)];
    }
    UIEventListener::Get(entity())->onPress.Add(*this, [this](Entity&, bool isDown) { PauseCanvas(isDown); });
    SelectColor(Settings::GetInt("ColorBar_ColorID", 0));
}

void ColorBar::Update() {
    if (m_CurrentRot) m_CurrentRot->transform().Rotate({0, 0, 180 * Time::deltaTime()});
}

// An index outside _Colors, such as the -1 of a swatch with no number, ends as 0; with no colours
// at all nothing changes and nothing is stored.
void ColorBar::SelectColor(int32_t id) {
    if (id < 0 || size_t(id) >= _Colors.size()) {
        // A stored choice from another colour list, or a damaged one: the first colour.
        if (_Colors.empty()) return;
        id = 0;
    }
    m_CurrentID = id;
    _CurrentColor = Color32::From(_Colors[size_t(id)]);
    for (Ref<Entity>& swatch : _ColoItems)
        if (swatch && IndexOf(*swatch) == id && _CurrentItem) {
            // The marker takes the swatch's x and y but keeps its own z, so its depth doesn't
            // change.
            Vec3 p = swatch->transform().position();
            _CurrentItem->transform().position({p.x, p.y, _CurrentItem->transform().position().z});
        }
    if (m_MgrScene) {
        // The canvas may still be missing while the model loads; MS_Builder::InitCarModel selects
        // the colour again once it arrives.
        if (AreaPaint* paint = m_MgrScene->_AreaPaint.get()) paint->SetColor(_CurrentColor, GetSelectSubColors());
        for (Ref<BrushButton>& b : m_MgrScene->_BrushButtons)
            if (b) b->ChangeColor(_CurrentColor);
    }
    Settings::SetInt("ColorBar_ColorID", id);
}

// m_CurrentID indexes _SubColors as it does _Colors; a colour with no entry there gives an empty
// list.
std::vector<Color32> ColorBar::GetSelectSubColors() const {
    std::vector<Color32> out;
    if (m_CurrentID < 0 || size_t(m_CurrentID) >= _SubColors.size()) return out;
    for (const Color& c : _SubColors[size_t(m_CurrentID)]._Colors) out.push_back(Color32::From(c));
    return out;
}

void ColorBar::PauseCanvas(bool pause) {
    if (!m_MgrScene || !m_MgrScene->_AreaPaint) return;
    if (pause)
        m_MgrScene->_AreaPaint->Pause();
    else
        m_MgrScene->_AreaPaint->Resume();
}

void ColorBar::OnSwatchPress(Entity& swatch, bool isDown) {
    if (isDown) {
        m_CanSelect = true;
        SelectColor(IndexOf(swatch));
        App::MgrAudio().MultPlay("touch_clolor", 1, 1);
        PauseCanvas(true);
    } else {
        m_CanSelect = false;
        PauseCanvas(false);
    }
}

void ColorBar::OnSwatchDragOver(Entity& swatch) {
    if (!m_CanSelect) return;
    SelectColor(IndexOf(swatch));
    App::MgrAudio().MultPlay("touch_clolor", 1, 1);
    PauseCanvas(true);
}

}  // namespace sr
