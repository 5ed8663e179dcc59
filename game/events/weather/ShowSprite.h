#pragma once
// ShowSprite: a mark on the ground that fades in over 0.5 s where a snowball ("SnowBall")
// lands in its trigger, stays 10 s and fades out again. One mark at a time: balls landing
// while it shows are ignored.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Routine.h"

namespace sr {

class ShowSprite : public Component {
public:
    enum class ShowType : int32_t { Snow = 0, Soil = 1 };
    ShowType _ShowType = ShowType::Snow;
    bool m_Open = true;

    void OnTriggerEnter2D(Collider2D& other) override;
    void Reflect(Fields& f) override;

private:
    Routine IE_Hide();
};

}  // namespace sr

SR_ENUM_NAMES(sr::ShowSprite::ShowType, {0, "Snow"}, {1, "Soil"});
