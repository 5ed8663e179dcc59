#pragma once
// The bus on the builder's conveyor: its paintable canvas, a fresh copy of the design on every
// visit, and the dinosaur at the wheel, who waves hello, yawns when left alone, sneezes when
// painted over and cheers at every sticker.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class AreaPaint;
class MS_Builder;
class SkeletonAnimation;
class SpriteRenderer;
class Texture;

class BusModel : public Component {
public:
    // --- designer settings ---
    Ref<Entity> _GCenter;      // its local position becomes the model's centre of mass
    Ref<AreaPaint> _AreaPaint;
    std::string _DinoPrefab;   // the driver's template ("builder_dino-0")
    Ref<Entity> _DinoPos;
    Ref<Entity> _Body;         // takes the drag-over events of fingers on the bus
    Ref<SpriteRenderer> _Outline;  // drawn over the canvas; laid on the kept painting too

    // --- state ---
    Ref<SkeletonAnimation> m_SkeletonAni;
    Ref<MS_Builder> m_MgrScene;
    float m_StopTime = 0;   // the last time a finger touched the screen
    float m_temptime = 0;   // the last sneeze
    std::shared_ptr<Texture> m_Design;  // the template's picture, never painted

    void Init();
    void initDino();
    void BindingAction();
    void EndAction();
    // Something was painted or stuck on this visit.
    bool Painted() const;
    bool HasStickers() const;
    // Lays the outline and then the stickers into the canvas texture itself, so the bus that
    // leaves looks like the bus on the conveyor wherever the texture is shown. The canvas is
    // not painted again after.
    void BakeOutline();

    void Start() override;
    void Update() override;
    void Reflect(Fields& f) override;

private:
    // The stickers' own layer over the canvas, so a sticker shows whole above the outlines.
    void MakeStickerLayer();
    void Idle(float interval);
    void OnDragOverDino();
    void OnDragOverBody();
    void Cheer();
    void Animate(const char* once);
};

}  // namespace sr
