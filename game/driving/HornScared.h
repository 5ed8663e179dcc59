#pragma once
// What the bus's horn scares off. A road creature that catches the bus (the bees' nest) leaves
// itself in Bus::m_Cellular; once the horn has sounded, the bus starts the creature's retreat and
// forgets it. A typed seam: a nest that does not implement the retreat does not compile.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace sr {

class HornScared : public Component {
public:
    // The retreat; it runs on the creature, so it ends when the creature does.
    virtual Routine IE_BackCellular() = 0;
};

}  // namespace sr
