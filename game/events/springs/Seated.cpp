/*
 * Sets the surprise state on each dinosaur whose seat exists and has a `_DinoID` other than -1.
 */
#include "game/events/springs/Seated.h"

#include "game/driving/Bus.h"
#include "game/driving/Dino.h"
#include "game/driving/Platform.h"

namespace sr {

void SurpriseSeated(Bus& bus) {
    for (const Ref<Platform>& seat : bus._Seats)
        if (seat && seat->_DinoID != -1 && seat->_Dino) seat->_Dino->_DinoState(Dino::DinoState::Suprise);
}

}  // namespace sr
