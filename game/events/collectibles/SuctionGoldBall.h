#pragma once
// SuctionGoldBall: the golden ball. Stars (Gold) that come into `_Trigger` fly into it; it
// lights a mark at 3, 6 and 9 stars, and full it grows and floats away sparkling (by itself
// 1.5 s later, or at a tap). A tap on a ball part-filled gives a sparkle burst, once a second.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class Collider2D;

class SuctionGoldBall : public Component {
public:
    Ref<Entity> _Trigger;              // where stars are caught
    std::string _StarsPsPre;           // sparkles that follow the ball away
    std::string _StarsPsPre_1;         // the burst on a tap
    Ref<Entity> _StarsPsPos;           // where the burst shows
    std::vector<Ref<Entity>> _Stars;   // the three fill marks
    int32_t GoldNum = 0;               // stars caught; -1000 once it floated away
    float _AddForce = 10;
    Ref<Entity> m_GoldPar;             // the following sparkles
    bool m_Over = false;
    bool m_OnClick = true;

    void ShowStar();
    void OnClick();
    void GoldBallUp();
    void GoldUp();
    void FollowGold();
    void Flashing();

    void Start() override;
    void Reflect(Fields& f) override;
};

}  // namespace sr
