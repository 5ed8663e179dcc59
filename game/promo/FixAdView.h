#pragma once
// Fits the panel's scroll area to the screen: the full height the UI shows, below a title bar
// of m_TitleHeight units, measured from the top edge where the panel's column starts.
#include "engine/core/Component.h"

namespace sr {

class FixAdView : public Component {
public:
    float m_TitleHeight = 60;

    void Start() override;
    void Reflect(Fields& f) override;
};

}  // namespace sr
