#pragma once
// JewelryEvent: the jewel box. Tapped, or reached by the bus, it opens with sparkles and sends
// one treasure into the bus; the next tap (or the bus again) closes it. A tap storm is answered
// once: taps count again 1 s after an opening and 0.5 s after a closing. Out of view it
// closes without a sound.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class Bus;
class Collider2D;

class JewelryEvent : public Component {
public:
    enum class BoxState : int32_t { None = 0, Open = 1, Close = 2 };

    std::vector<std::string> _Sprites;   // [0] closed, [1] open
    Ref<Entity> _Stars;                  // sparkles while open; the treasure appears here
    std::vector<std::string> _Props;     // treasure templates, each carrying Treasure
    Ref<Entity> _Target;                 // the bus's `_PropsTr` once the box opens
    Ref<Bus> m_Bus;
    bool m_Down = true;                  // a tap is accepted
    bool m_Hide = false;                 // closing makes a sound

    BoxState _BoxState() const { return m_BoxState; }
    void _BoxState(BoxState v);
    void OnClickBox();
    void InitTreasure();

    void Start() override;
    void Reflect(Fields& f) override;

private:
    void AcceptTapsIn(float seconds);
    BoxState m_BoxState = BoxState::None;
    int m_turn = 0;  // a delayed re-arm belongs to the opening or closing that set it
};

}  // namespace sr

SR_ENUM_NAMES(sr::JewelryEvent::BoxState, {0, "None"}, {1, "Open"}, {2, "Close"});
