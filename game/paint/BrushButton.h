#pragma once
// One tool button of the paint station: a press selects its tool on the canvas (by `_ID`) and
// tilts it, the others straighten; its colour parts show the current paint colour. A finger
// that presses it and slides drags the tool box it sits on.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIEventHandler.h"

namespace sr {

class DragObject;
class MS_Builder;
class SpriteRenderer;

class BrushButton : public Component, public UIEventHandler {
public:
    std::vector<Ref<SpriteRenderer>> _ColorSprites;
    int32_t _ID = 0;
    std::vector<std::string> _BrushNames;   // data names them: "_Brushes": ["paintkit/brush_round"]
    std::vector<std::shared_ptr<Texture>> _Brushes;
    Ref<MS_Builder> m_MgrScene;

    void OnPress(bool isDown) override;
    void OnDrag(Vec2 delta) override;
    void SelectBrush();
    void ChangeColor(Color32 color);

    void Awake() override;
    void Start() override;
    void Reflect(Fields& f) override;

private:
    DragObject* Box() const;
};

}  // namespace sr
