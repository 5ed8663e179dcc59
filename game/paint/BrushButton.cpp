/*
 * Turns a press on a tool button into a tool on the paint canvas. Brush names from the data become
 * textures in Awake, and Start looks up the builder scene. A press runs SelectBrush, which tilts
 * the buttons, records the current one in the scene and calls the canvas's selector for _ID.
 * Presses, releases and drags are also passed to the nearest drag box above the button.
 */
#include "game/paint/BrushButton.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenRotation.h"
#include "game/core/App.h"
#include "game/common/DragObject.h"
#include "game/core/MgrAudio.h"
#include "game/paint/AreaPaint.h"
#include "game/paint/ColorBar.h"
#include "game/paint/MS_Builder.h"
#include "game/paint/PaintTextures.h"

namespace sr {

SR_COMPONENT(BrushButton);

void BrushButton::Reflect(Fields& f) {
    f("_ColorSprites", _ColorSprites);
    f("_ID", _ID);
    f("_Brushes", _BrushNames);
}

void BrushButton::Awake() {
    _Brushes.clear();
    for (const std::string& name : _BrushNames) {
        auto tex = LoadReadableTexture(name);
        if (!tex) {
            Log::Warning("BrushButton " + std::to_string(_ID) + ": no brush '" + name + "'");
            // A brush that fails to load is left out, so _Brushes[0] is the first one that loaded,
            // not necessarily the first one named.
            continue;
        }
        _Brushes.push_back(std::move(tex));
    }
}

void BrushButton::Start() { m_MgrScene = dynamic_cast<MS_Builder*>(&App::MgrScene()); }

// The buttons cover the tool box but for thin gaps, so a small child reaching for the tools
// below the screen grabs a button: the box takes that finger's drag.
DragObject* BrushButton::Box() const {
    for (Entity* e = entity().parent(); e; e = e->parent())
        if (auto* box = e->GetComponent<DragObject>()) return box;
    return nullptr;
}

void BrushButton::OnDrag(Vec2 delta) {
    if (DragObject* box = Box()) box->OnDrag(delta);
}

void BrushButton::OnPress(bool isDown) {
    // Comes before the early return because the box needs the release as well as the press.
    if (DragObject* box = Box()) box->OnPress(isDown);
    if (!isDown) return;
    SelectBrush();
    App::MgrAudio().MultPlay("touch_press", 1, 1);
}

void BrushButton::SelectBrush() {
    // The lookup is repeated for a selection made before Start has run. In any other kind of scene
    // the cast gives null and nothing is selected.
    auto* scene = m_MgrScene ? m_MgrScene.get() : dynamic_cast<MS_Builder*>(&App::MgrScene());
    if (!scene) return;
    for (Ref<BrushButton>& b : scene->_BrushButtons)
        if (b) TweenRotation::Begin(b->entity(), 0.2f, {0, 0, b.get() == this ? -45.f : 0.f});
    scene->_CurrentBrush = this;
    AreaPaint* paint = scene->_AreaPaint.get();
    if (!paint) return;
    const Color32 color = paint->_PaintColor;
    // Without a colour bar the list is empty, and the scatter tools then stamp in the canvas's
    // _PaintColor.
    const std::vector<Color32> subColors = scene->_ColorBar ? scene->_ColorBar->GetSelectSubColors() : std::vector<Color32>{};
    // A button missing its brush keeps the canvas's tool rather than painting with nothing.
    const bool hasBrush = !_Brushes.empty();
    switch (_ID) {
        case 1: paint->UsePencil(5); break;
        case 2:
            if (hasBrush) paint->UseBrush(_Brushes[0], color, nullptr, nullptr);
            break;
        case 3:
            if (hasBrush) paint->UseSpray(_Brushes[0], color, nullptr, nullptr);
            break;
        case 4:
            // The two ones allow the full range of rotation and a size from 0.2 to 1.
            if (hasBrush) paint->UseScatterPro(_Brushes[0], subColors, 1, 1, nullptr, nullptr);
            break;
        case 5:
        case 11:
            // The texture is tiled over the canvas as the wipe layer; the brush is a disc of
            // radius 20, so 40 by 40 pixels.
            if (hasBrush) paint->UseWipe(_Brushes[0], 20, nullptr, nullptr);
            break;
        case 6:
        case 9:
        case 10:
            if (hasBrush) paint->UseScatterPro(_Brushes, subColors, 1, 1, nullptr, nullptr);
            break;
        case 7:
            // A rotation of 0 keeps the image upright; only its size varies.
            if (hasBrush) paint->UseScatterPro(_Brushes[0], subColors, 0, 1, nullptr, nullptr);
            break;
        case 8:
            if (hasBrush) paint->UseScatterPro(_Brushes, subColors, 0, 1, nullptr, nullptr);
            break;
        default: break;
    }
}

void BrushButton::ChangeColor(Color32 color) {
    for (Ref<SpriteRenderer>& s : _ColorSprites)
        if (s) s->color = color.ToColor();
}

}  // namespace sr
