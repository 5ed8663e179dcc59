#pragma once
// A sticker of the sticker tray: dragged onto the bus body and let go, it is stamped onto the
// bus and jumps back to the tray, ready again; let go elsewhere, or where the body has a hole
// (a window, a wheel arch), it glides home.
#include <memory>
#include <string>

#include "engine/core/Fields.h"
#include "engine/render/Texture.h"
#include "game/common/DragObject.h"

namespace sr {

class MS_Builder;
class SpriteRenderer;

class Paster : public DragObject {
public:
    std::string _TextureName;  // data names it: "_Texture": "stickers/sun"
    std::shared_ptr<Texture> _Texture;

    Ref<MS_Builder> m_MgrScene;
    Vec3 m_StartPos;
    Ref<SpriteRenderer> m_Sprite;
    bool m_CanPaster = false;

    void OnPress(bool isDown) override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;

    void Awake() override;
    void Start() override;
    void Reflect(Fields& f) override;

private:
    bool LandsOnBody() const;
    void Drop();
    void Return();
    void Order(int by);
};

}  // namespace sr
